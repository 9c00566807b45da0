#include "script/command_interpreter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include "platform/gbk_literal.h"

namespace {

// What the commands were called with, in order, as "name:argument".
std::mutex logMutex;
std::vector<std::string> callLog;

void Log(const char* name, const char* text) {
  std::lock_guard lock(logMutex);
  callLog.push_back(std::string(name) + ":" + text);
}
void KeyRoutine(const char* text) { Log("按键"_gbk, text); }
void DelayRoutine(const char* text) { Log("延时"_gbk, text); }
void MouseRoutine(const char* text) { Log("鼠标"_gbk, text); }
void OtherKeyRoutine(const char* text) { Log("other", text); }

std::vector<std::string> TakeLog() {
  std::lock_guard lock(logMutex);
  return std::exchange(callLog, {});
}

// The script runner's three commands, in its order.
void RegisterThree(CommandInterpreter& interpreter) {
  interpreter.AddCommand("延时"_gbk, DelayRoutine, 1);
  interpreter.AddCommand("鼠标"_gbk, MouseRoutine, 1);
  interpreter.AddCommand("按键"_gbk, KeyRoutine, 1);
}

class Interpreter : public ::testing::Test {
 protected:
  void SetUp() override {
    TakeLog();
    RegisterThree(interpreter_);
  }
  CommandInterpreter interpreter_;
};

TEST_F(Interpreter, RunsTheCallsOfAText) {
  struct Case {
    std::string text;
    std::vector<std::string> calls;
  } cases[] = {
      {"按键(A)延时(100)"_gbk, {"按键:A"_gbk, "延时:100"_gbk}},
      {"按键(A)x延时(100)"_gbk, {"按键:A"_gbk}},            // the second name is "x延时"
      {"按 键 (A)"_gbk, {"按键:A"_gbk}},                     // blanks leave the name
      {"  按键(A)"_gbk, {"按键:A"_gbk}},
      {"　按键　(A)"_gbk, {"按键:A"_gbk}},                   // full-width blanks too
      {"\t按键(A)"_gbk, {}},                             // a tab stays in the name
      {"按键(A\r\n延时(5)"_gbk, {"延时:5"_gbk}},             // no ")" on line 1
      {"按键((A))"_gbk, {"按键:(A"_gbk}},
      {"按键(A,B)"_gbk, {"按键:A"_gbk}},
      {"按键(,A)"_gbk, {"按键:"_gbk}},
      {"按键()"_gbk, {}},
      {"按键( A )"_gbk, {"按键: A "_gbk}},                   // the argument is never trimmed
      {"鼠标(左键)\r\n延时(50)\r\n按键(Q)\r\n"_gbk, {"鼠标:左键"_gbk, "延时:50"_gbk, "按键:Q"_gbk}},
      {"按键（A）"_gbk, {}},                             // full-width parentheses are text
      {"", {}},
      {"no call at all", {}},
      {"启动热键(空格键)\r\n按键(Q)"_gbk, {"按键:Q"_gbk}},   // an unknown name is passed over
  };
  for (const auto& c : cases) {
    interpreter_.RunScriptText(c.text);
    EXPECT_EQ(TakeLog(), c.calls) << c.text;
  }
}

// Every start of the script adds three rows; the first row of a name wins.
TEST_F(Interpreter, TableGrowsAndTheFirstRowWins) {
  RegisterThree(interpreter_);
  RegisterThree(interpreter_);
  EXPECT_EQ(interpreter_.CommandCount(), 9);
  EXPECT_EQ(interpreter_.FindCommand("延时"_gbk), 1);
  EXPECT_EQ(interpreter_.FindCommand("鼠标"_gbk), 2);
  EXPECT_EQ(interpreter_.FindCommand("按键"_gbk), 3);
  EXPECT_EQ(interpreter_.FindCommand("按键 "_gbk), 10);  // no trimming
  EXPECT_EQ(interpreter_.FindCommand("x"), 10);

  interpreter_.AddCommand("按键"_gbk, OtherKeyRoutine, 1);
  interpreter_.RunScriptText("按键(Z)"_gbk);
  EXPECT_EQ(TakeLog(), std::vector<std::string>{"按键:Z"_gbk});

  const auto row = interpreter_.CommandAt(10);
  ASSERT_TRUE(row.has_value());
  EXPECT_EQ(row->name, "按键"_gbk);
  EXPECT_EQ(row->routine, &OtherKeyRoutine);
  EXPECT_EQ(row->argumentCount, 1);
  EXPECT_EQ(row->reserved, 0);
  EXPECT_FALSE(interpreter_.CommandAt(0).has_value());
  EXPECT_FALSE(interpreter_.CommandAt(11).has_value());
}

TEST(CommandInterpreter, EmptyTablePassesEveryCallOver) {
  TakeLog();
  CommandInterpreter interpreter;
  EXPECT_EQ(interpreter.FindCommand("按键"_gbk), 1);
  interpreter.RunScriptText("按键(A)延时(1)"_gbk);
  EXPECT_TRUE(TakeLog().empty());
}

TEST(CommandInterpreter, SplitArguments) {
  struct Case {
    std::string text;
    std::vector<std::string> pieces;
  } cases[] = {
      {"", {}},
      {"A", {"A"}},
      {"A,B", {"A", "B"}},
      {",", {""}},
      {"A,", {"A"}},
      {",A", {"", "A"}},
      {"A,,B", {"A", "", "B"}},
      {"左键,右键"_gbk, {"左键"_gbk, "右键"_gbk}},
      {"\x80,x", {"\x80,x"}},  // the byte after 0x80-0xFF belongs to it
  };
  for (const auto& c : cases) {
    std::vector<std::string> pieces = {"old"};
    CommandInterpreter::SplitArguments(c.text, pieces);
    EXPECT_EQ(pieces, c.pieces) << c.text;
  }
}

TEST(CommandInterpreter, InvokeCommandNeedsCountOneAndAnArgument) {
  TakeLog();
  CommandInterpreter::InvokeCommand(KeyRoutine, {"A", "B"}, 1);
  CommandInterpreter::InvokeCommand(KeyRoutine, {"A"}, 2);
  CommandInterpreter::InvokeCommand(KeyRoutine, {"A"}, 0);
  CommandInterpreter::InvokeCommand(KeyRoutine, {}, 1);
  CommandInterpreter::InvokeCommand(nullptr, {"A"}, 1);
  EXPECT_EQ(TakeLog(), std::vector<std::string>{"按键:A"_gbk});
}

TEST_F(Interpreter, CloneIsDeepAndRepeatRuns) {
  std::unique_ptr<CommandInterpreter> copy = interpreter_.CloneObject();
  interpreter_.DisposeObject();
  EXPECT_EQ(interpreter_.CommandCount(), 0);
  ASSERT_EQ(copy->CommandCount(), 3);
  EXPECT_EQ(copy->FindCommand("按键"_gbk), 3);
  copy->RunTextRepeated(3, "按键(A)"_gbk);
  copy->RunTextRepeated(0, "按键(B)"_gbk);
  copy->RunTextRepeated(-1, "按键(B)"_gbk);
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"按键:A"_gbk, "按键:A"_gbk, "按键:A"_gbk}));
}

// Appends on one thread while others look names up and run scripts: every
// lookup sees a whole table whose rows never change once added, and a run
// calls only the command that its name names.
std::string NameOfRow(int i) {  // the name appended as row i + 1
  if (i == 0) return "按键"_gbk;
  if (i == 1) return "延时"_gbk;
  return i % 3 == 0 ? "按键"_gbk : "名"_gbk + std::to_string(i % 5);
}

TEST(CommandInterpreter, ConcurrentAppendsAndLookups) {
  TakeLog();
  CommandInterpreter interpreter;
  constexpr int kAppends = 3000;
  std::atomic<bool> done{false};
  std::atomic<int> wrong{0};
  std::atomic<long> lookups{0};

  std::vector<std::thread> readers;
  for (int r = 0; r < 4; ++r) {
    readers.emplace_back([&, r] {
      const std::string mine = "名"_gbk + std::to_string(2 + r);
      int firstPosition = 0;
      int lastDelay = 1;
      while (!done.load()) {
        const int count = interpreter.CommandCount();
        // "按键" is row 1 as soon as there is a row; "延时" is row 2, and
        // while it is missing the table has at most one row.
        if (interpreter.FindCommand("按键"_gbk) != 1) ++wrong;
        const int delay = interpreter.FindCommand("延时"_gbk);
        if ((delay != 1 && delay != 2) || delay < lastDelay) ++wrong;
        lastDelay = delay;
        // A row once found stays where it was found.
        const int position = interpreter.FindCommand(mine);
        const auto found = interpreter.CommandAt(position);
        if (found && found->name == mine) {
          if (firstPosition == 0) firstPosition = position;
          if (position != firstPosition) ++wrong;
        }
        // Every row up to a count read earlier is whole and is the row added.
        for (int k : {1, count / 2, count}) {
          if (k < 1 || k > count) continue;
          const auto row = interpreter.CommandAt(k);
          if (!row || row->name != NameOfRow(k - 1)) ++wrong;
        }
        if (r % 2 == 0) interpreter.RunScriptText("按键(A)未知(1)"_gbk);
        ++lookups;
      }
    });
  }
  for (int i = 0; i < kAppends; ++i) {
    const std::string name = NameOfRow(i);
    interpreter.AddCommand(name, name == "按键"_gbk ? KeyRoutine : name == "延时"_gbk ? DelayRoutine : OtherKeyRoutine, 1);
    if (i % 64 == 0) std::this_thread::yield();
  }
  done = true;
  for (auto& t : readers) t.join();

  EXPECT_EQ(wrong.load(), 0);
  EXPECT_GT(lookups.load(), 0);
  EXPECT_EQ(interpreter.CommandCount(), kAppends);
  for (const std::string& call : TakeLog()) EXPECT_EQ(call, "按键:A"_gbk);
}

// The program-wide instance: built empty, and a run that is still going when
// the program tears it down finishes without touching freed memory and calls
// nothing more.
std::mutex gateMutex;
std::condition_variable gate;
bool runInside = false, tornDown = false;

void BlockingRoutine(const char* text) {
  Log("block", text);
  std::unique_lock lock(gateMutex);
  runInside = true;
  gate.notify_all();
  gate.wait(lock, [] { return tornDown; });
}

TEST(ScriptInterpreterGlobal, RunOutlivesTearDown) {
  TakeLog();
  EXPECT_EQ(ScriptInterpreter(), nullptr);
  ConstructScriptInterpreter();
  ASSERT_NE(ScriptInterpreter(), nullptr);
  EXPECT_EQ(ScriptInterpreter()->CommandCount(), 0);
  ScriptInterpreter()->AddCommand("停"_gbk, BlockingRoutine, 1);
  RegisterThree(*ScriptInterpreter());

  std::thread run([] {
    std::shared_ptr<CommandInterpreter> interpreter = ScriptInterpreter();
    ASSERT_NE(interpreter, nullptr);
    interpreter->RunScriptText("停(1)按键(A)延时(2)"_gbk);
  });
  {
    std::unique_lock lock(gateMutex);
    gate.wait(lock, [] { return runInside; });
  }
  DestroyScriptInterpreter();
  EXPECT_EQ(ScriptInterpreter(), nullptr);
  {
    std::lock_guard lock(gateMutex);
    tornDown = true;
  }
  gate.notify_all();
  run.join();
  EXPECT_EQ(TakeLog(), std::vector<std::string>{"block:1"});
  DestroyScriptInterpreter();  // a second tear-down does nothing
}

}  // namespace
