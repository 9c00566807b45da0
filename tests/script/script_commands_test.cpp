// The script's three commands over a recorder of the input seam, and the
// whole path from a script text through the interpreter to the input.
#include "script/script_commands.h"

#include <gtest/gtest.h>

#include <mutex>

#include "script/command_interpreter.h"
#include "platform/gbk_literal.h"

namespace {

// What the commands asked of the input, as "key 65", "click 1", "sleep 100".
class Recorder final : public InputActions {
 public:
  void PressKey(int vk) override { Add("press " + std::to_string(vk)); }
  void SendKeyPress(int vk) override { Add("key " + std::to_string(vk)); }
  void Click(int kind) override { Add("click " + std::to_string(kind)); }
  void Sleep(int ms) override { Add("sleep " + std::to_string(ms)); }
  std::vector<std::string> Take() {
    std::lock_guard lock(mutex_);
    return std::exchange(events_, {});
  }

 private:
  void Add(std::string e) {
    std::lock_guard lock(mutex_);
    events_.push_back(std::move(e));
  }
  std::mutex mutex_;
  std::vector<std::string> events_;
};

using Events = std::vector<std::string>;

TEST(ScriptCommands, DelayArguments) {
  struct Case {
    std::string_view argument;
    int32_t milliseconds;
  } cases[] = {
      {"100", 100},
      {"1.9", 1},          // truncated toward zero
      {"-1.9", -1},        // ... also below zero; the sleep counts it as 0
      {"-5", -5},
      {"abc", 0},
      {"100ms", 100},      // atof's prefix
      {"１００"_gbk, 100},     // full-width digits
      {"　１００"_gbk, 100},   // and the full-width blank before them
      {" 100", 100},
      {"", 0},
      {"1e3", 1000},
      {"2147483647", 2147483647},
      {"2147483648", INT32_MIN},        // the low 32 bits, read as signed
      {"4294967396", 100},              // 2^32 + 100
      {"1e30", 0},                      // beyond 64 bits: 0x8000000000000000
      {"-1e30", 0},
      {"1e999", 0},                     // an infinity alike
  };
  for (const Case& c : cases) EXPECT_EQ(DelayMilliseconds(c.argument), c.milliseconds) << c.argument;
  Recorder input;
  DelayCommand(input, "１００"_gbk);
  DelayCommand(input, "-5");
  EXPECT_EQ(input.Take(), (Events{"sleep 100", "sleep -5"}));
}

TEST(ScriptCommands, KeyCodeOfOnePrintableCharacter) {
  // Every one-byte text: its code for " " to "~", 0 otherwise.
  for (int b = 1; b < 256; ++b) {
    const std::string text(1, static_cast<char>(b));
    EXPECT_EQ(CharToKeyCode(text), b >= 32 && b <= 126 ? b : 0) << b;
  }
  for (std::string_view text : {"", "F1", "ab", "空格键"_gbk, "按"_gbk, "  "}) EXPECT_EQ(CharToKeyCode(text), 0) << text;
}

TEST(ScriptCommands, UpperCasingTouchesOnlyAsciiLetters) {
  EXPECT_EQ(UpperAscii("az09!~{"), "AZ09!~{");
  // 按 is B0 B4; "\x81\x61" is a double-byte character whose second byte is "a".
  EXPECT_EQ(UpperAscii("a"_gbk + std::string("按b"_gbk) + "\x81\x61" "c"), "A"_gbk + std::string("按B"_gbk) + "\x81\x61" "C");
  EXPECT_EQ(UpperAscii("x\xB0"), "X\xB0");  // a lead byte at the end stays
  // After upper-casing no key command yields a lower-case code (97-122).
  for (int b = 1; b < 256; ++b) {
    const int code = CharToKeyCode(UpperAscii(std::string(1, static_cast<char>(b))));
    EXPECT_FALSE(code >= 'a' && code <= 'z') << b;
  }
}

TEST(ScriptCommands, KeyAndMouseArguments) {
  struct Case {
    std::string_view argument;
    Events key;    // what "按键" sends
    Events mouse;  // what "鼠标" clicks
  } cases[] = {
      {"a", {"key 65"}, {}},
      {"A", {"key 65"}, {}},
      {" ", {"key 32"}, {}},
      {"1", {"key 49"}, {}},
      {"!", {"key 33"}, {}},   // Page Up: the code is used as it is
      {"[", {"key 91"}, {}},
      {"F1", {"key 0"}, {}},   // not one character: code 0, sent all the same
      {"空格键"_gbk, {"key 0"}, {}},
      {"", {"key 0"}, {}},
      {"左键"_gbk, {"key 0"}, {"click 1"}},
      {"右键"_gbk, {"key 0"}, {"click 2"}},
      {" 左键"_gbk, {"key 0"}, {}},  // the argument is never trimmed
      {"左键 "_gbk, {"key 0"}, {}},
      {"左"_gbk, {"key 0"}, {}},
  };
  Recorder input;
  for (const Case& c : cases) {
    KeyCommand(input, c.argument);
    EXPECT_EQ(input.Take(), c.key) << c.argument;
    MouseCommand(input, c.argument);
    EXPECT_EQ(input.Take(), c.mouse) << c.argument;
  }
}

// From a script text through the interpreter's table to the input.
Recorder* scriptInput = nullptr;
void DelayEntry(const char* text) { DelayCommand(*scriptInput, text); }
void MouseEntry(const char* text) { MouseCommand(*scriptInput, text); }
void KeyEntry(const char* text) { KeyCommand(*scriptInput, text); }

TEST(ScriptCommands, AScriptPlaysItsCommandsInOrder) {
  Recorder input;
  scriptInput = &input;
  CommandInterpreter interpreter;
  interpreter.AddCommand("延时"_gbk, DelayEntry, 1);
  interpreter.AddCommand("鼠标"_gbk, MouseEntry, 1);
  interpreter.AddCommand("按键"_gbk, KeyEntry, 1);
  interpreter.RunScriptText("按键(a)\r\n延时(100)\r\n鼠标(左键)"_gbk);
  EXPECT_EQ(input.Take(), (Events{"key 65", "sleep 100", "click 1"}));
  interpreter.RunScriptText("按键(q)延时(１．９)鼠标(右键)\r\n鼠标( 左键)\r\n按键(F1)\r\n延时(abc)"_gbk);
  EXPECT_EQ(input.Take(), (Events{"key 81", "sleep 1", "click 2", "key 0", "sleep 0"}));
  scriptInput = nullptr;
}

}  // namespace
