#include "shell/globals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "keys/hotkey_table.h"
#include "script/command_interpreter.h"
#include "shell/registry.h"
#include "shell/trace.h"
#include "shell/tray_icon.h"
#include "skins/download_records.h"
#include "skins/map_downloads.h"
#include "platform/gbk_literal.h"

namespace {

class GlobalsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetTraceSink([this](std::string_view line) { lines_.emplace_back(line); });
  }
  void TearDown() override { SetTraceSink(nullptr); }

  // The steps traced for one phase ("construct" or "destroy"), names only.
  std::vector<std::string> Steps(const std::string& phase) const {
    std::vector<std::string> out;
    for (const std::string& l : lines_)
      if (l.rfind(phase + " ", 0) == 0) out.push_back(l.substr(phase.size() + 1));
    return out;
  }
  std::vector<std::string> lines_;
};

std::vector<std::string> JoinedInDeclarationOrder(bool construct) {
  std::vector<std::string> out;
  for (const GlobalSlot& slot : GlobalDeclarationOrder())
    if (construct ? slot.construct != nullptr : slot.destroy != nullptr) out.push_back(slot.name);
  return out;
}

TEST_F(GlobalsTest, ConstructionAndTearDownBothFollowTheDeclarationOrder) {
  ConstructGlobals();
  DestroyGlobals();
  std::vector<std::string> built = Steps("construct");
  std::vector<std::string> released = Steps("destroy");
  EXPECT_EQ(built, JoinedInDeclarationOrder(true));
  // The tear-down walks the same order, not the reverse.
  EXPECT_EQ(released, JoinedInDeclarationOrder(false));
  EXPECT_EQ(released, (std::vector<std::string>{"HotkeyTable", "LastSavedScriptText", "LastLoadedScriptText",
                                                "RegistryObject", "TrayIconRecord", "DownloadObject2", "DownloadParams5",
                                                "DownloadObject5", "DownloadParams2", "DownloadObject1", "DownloadObject3",
                                                "DownloadParams1", "DownloadObject4", "ScriptInterpreter",
                                                "DownloadParams3", "DownloadParams4"}));
}

TEST_F(GlobalsTest, DeclarationOrderKeepsTheMapRowsInterleaved) {
  std::vector<std::string> objects;
  for (const GlobalSlot& slot : GlobalDeclarationOrder()) {
    std::string name = slot.name;
    if (name.rfind("DownloadObject", 0) == 0) objects.push_back(name.substr(14));
  }
  // The download objects are stopped at the end in this row order.
  EXPECT_EQ(objects, (std::vector<std::string>{"2", "5", "1", "3", "4"}));
  EXPECT_EQ(GlobalDeclarationOrder().size(), 27u);
  EXPECT_STREQ(GlobalDeclarationOrder().front().name, "HotkeyTable");
  EXPECT_STREQ(GlobalDeclarationOrder().back().name, "DownloadParams4");
}

TEST_F(GlobalsTest, RightAfterConstructionTheTablesAreEmpty) {
  ConstructGlobals();
  ASSERT_NE(ProgramHotkeyTable(), nullptr);
  EXPECT_EQ(ProgramHotkeyTable()->Size(), 0u);
  ASSERT_NE(ScriptInterpreter(), nullptr);
  EXPECT_EQ(ScriptInterpreter()->CommandCount(), 0);
  // The tray record exists before any icon is added, every byte zero, its
  // three texts at their full widths.
  ASSERT_NE(TrayRecord(), nullptr);
  const auto* record = reinterpret_cast<const unsigned char*>(TrayRecord());
  EXPECT_EQ(std::count(record, record + sizeof(TrayIconRecord), 0), static_cast<long>(sizeof(TrayIconRecord)));
  EXPECT_EQ(sizeof TrayRecord()->szTip + sizeof TrayRecord()->szInfo + sizeof TrayRecord()->szInfoTitle, 448u);
  // The registry object holds nothing; it answers at once.
  EXPECT_EQ(ProgramRegistry().ReadText("HKEY_CURRENT_USER\\Software\\KeldraNoSuchKey\\", "x"), "");
  DestroyGlobals();
  EXPECT_EQ(ProgramHotkeyTable(), nullptr);
  EXPECT_EQ(ScriptInterpreter(), nullptr);
  EXPECT_EQ(TrayRecord(), nullptr);
}

TEST_F(GlobalsTest, TheFiveMapRowsStartAlikeWithTheirDefaultsAndGoAtTheEnd) {
  ConstructGlobals();
  for (int row = 1; row <= 5; ++row) {
    MapDownloadState& state = MapDownloadRow(row);
    ASSERT_NE(state.object, nullptr) << row;
    ASSERT_NE(state.params, nullptr) << row;
    EXPECT_TRUE(*state.params == DefaultDownloadParams()) << row;
    EXPECT_EQ(state.totalSize.load(), 0.0) << row;
    // Built without a task: nothing to count, and a stop does nothing.
    EXPECT_EQ(GetDownloadedBytes(*state.object), 0) << row;
    EXPECT_EQ(GetDownloadSpeed(*state.object), 0) << row;
  }
  DestroyGlobals();
  for (int row = 1; row <= 5; ++row) {
    EXPECT_EQ(MapDownloadRow(row).object, nullptr) << row;
    EXPECT_EQ(MapDownloadRow(row).params, nullptr) << row;
  }
}

// A script run still going when the program ends keeps what it uses alive;
// the tear-down does not wait for it, and the run neither touches released
// memory nor calls anything after it.
std::atomic<bool> releaseRun{false};
std::atomic<int> commandCalls{0};
void BlockingCommand(const char*) {
  ++commandCalls;
  while (!releaseRun) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TEST_F(GlobalsTest, ARunThatOutlivesTheTearDownFinishesSafely) {
  ConstructGlobals();
  ScriptInterpreter()->AddCommand("等"_gbk, BlockingCommand, 1);
  std::thread run([interpreter = ScriptInterpreter()] { interpreter->RunScriptText("等(1)\r\n等(2)\r\n"_gbk); });
  for (int i = 0; i < 6000 && commandCalls == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  if (commandCalls == 0) {
    releaseRun = true;
    run.join();
    FAIL() << "the run never reached its first command";
  }
  DestroyGlobals();
  EXPECT_EQ(ScriptInterpreter(), nullptr);
  releaseRun = true;
  run.join();
  // The emptied table makes the run pass over the calls it had not reached.
  EXPECT_EQ(commandCalls, 1);
}

}  // namespace
