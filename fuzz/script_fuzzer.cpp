// Script text, as a player types, pastes or loads it, through what the
// script page does with it: the load of a script file (start line and editor
// text), the delete button on the editor, the command interpreter running
// the editor with the three script commands over a recorder of the input
// seam, and each command's argument rules on the raw bytes.
//
// Checked beside the sanitizers: a call the interpreter finds is a
// name(argument) on one line, so every argument a command gets is free of
// line feeds and ")", holds no comma where a character starts (the first
// piece of the cut), and there are never more calls than ")"; each
// command asks the input for what its rules allow and nothing else (one key
// press whose code is a printable ASCII character or 0 and never a lower-case
// letter, a left or right click only for exactly 左键 / 右键, one sleep of
// DelayMilliseconds); upper-casing keeps the length and is idempotent; a
// delete click on a non-empty editor always takes something away.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "script/command_interpreter.h"
#include "script/script_commands.h"
#include "script/script_file.h"
#include "platform/gbk_literal.h"

namespace {

struct Event {
  char kind;  // 'k' key, 'p' press, 'c' click, 's' sleep
  int value;
};

// What the commands asked of the system's input, in order; nothing is
// pressed and nothing sleeps.
class Recorder final : public InputActions {
 public:
  void PressKey(int vk) override { events.push_back({'p', vk}); }
  void SendKeyPress(int vk) override { events.push_back({'k', vk}); }
  void Click(int kind) override { events.push_back({'c', kind}); }
  void Sleep(int ms) override { events.push_back({'s', ms}); }
  std::vector<Event> events;
};

Recorder* recorder = nullptr;
std::vector<std::string>* arguments = nullptr;  // every argument a routine got

void Note(const char* text) { arguments->push_back(text ? text : ""); }
void DelayEntry(const char* text) {
  Note(text);
  DelayCommand(*recorder, text ? text : "");
}
void MouseEntry(const char* text) {
  Note(text);
  MouseCommand(*recorder, text ? text : "");
}
void KeyEntry(const char* text) {
  Note(text);
  KeyCommand(*recorder, text ? text : "");
}

// A "," where a character starts, characters stepped as the run time's
// cutting steps them (a byte from 0x80 up takes the byte after it, so
// "\xFF," is one character and no comma).
bool HasCommaCharacter(std::string_view text) {
  for (size_t i = 0; i < text.size(); i += static_cast<unsigned char>(text[i]) >= 0x80 ? 2 : 1) {
    if (text[i] == ',') return true;
  }
  return false;
}

bool ValidKeyCode(int code) { return code == 0 || (code >= 32 && code <= 126 && !(code >= 'a' && code <= 'z')); }

// The argument rules of the three commands on one text.
void CheckCommands(std::string_view text) {
  const std::string upper = UpperAscii(text);
  FUZZ_CHECK(upper.size() == text.size(), "upper-casing changed the length");
  FUZZ_CHECK(UpperAscii(upper) == upper, "upper-casing twice changed the text again");
  const int32_t code = CharToKeyCode(text);
  FUZZ_CHECK(code == 0 || (code >= 32 && code <= 126), "key code outside the printable characters");

  Recorder input;
  KeyCommand(input, text);
  FUZZ_CHECK(input.events.size() == 1 && input.events[0].kind == 'k', "a key command is one SendInput press");
  FUZZ_CHECK(ValidKeyCode(input.events[0].value), "a key command pressed a code its rule does not give");
  input.events.clear();

  MouseCommand(input, text);
  const bool left = text == "左键"_gbk, right = text == "右键"_gbk;
  FUZZ_CHECK(input.events.size() == (left || right ? 1u : 0u), "a mouse command clicked for another text");
  if (!input.events.empty()) FUZZ_CHECK(input.events[0].kind == 'c' && input.events[0].value == (left ? 1 : 2), "wrong button");
  input.events.clear();

  DelayCommand(input, text);
  FUZZ_CHECK(input.events.size() == 1 && input.events[0].kind == 's', "a delay command is one sleep");
  FUZZ_CHECK(input.events[0].value == DelayMilliseconds(text), "the sleep is not the delay's milliseconds");
}

// One run of a text through the interpreter with the three commands.
void CheckRun(const CommandInterpreter& interpreter, std::string_view text) {
  Recorder input;
  std::vector<std::string> got;
  recorder = &input;
  arguments = &got;
  interpreter.RunScriptText(text);
  recorder = nullptr;
  arguments = nullptr;

  size_t closings = 0;
  for (char c : text) closings += c == ')';
  FUZZ_CHECK(got.size() <= closings, "more calls than \")\" in the text");
  for (const std::string& argument : got) {
    FUZZ_CHECK(argument.find_first_of("\n)") == std::string::npos, "an argument spans a line or a \")\"");
    FUZZ_CHECK(!HasCommaCharacter(argument), "an argument holds a comma the cutting should have cut at");
  }
  for (const Event& e : input.events) {
    FUZZ_CHECK(e.kind != 'p', "a script command used keybd_event");
    if (e.kind == 'k') FUZZ_CHECK(ValidKeyCode(e.value), "a script pressed a code its rule does not give");
    if (e.kind == 'c') FUZZ_CHECK(e.value == 1 || e.value == 2, "a script clicked neither left nor right");
  }
}

const CommandInterpreter& Interpreter() {
  static CommandInterpreter* interpreter = [] {
    auto* made = new CommandInterpreter;
    // The script runner's three commands, in its order.
    made->AddCommand("延时"_gbk, DelayEntry, 1);
    made->AddCommand("鼠标"_gbk, MouseEntry, 1);
    made->AddCommand("按键"_gbk, KeyEntry, 1);
    return made;
  }();
  return *interpreter;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  const std::string_view raw(reinterpret_cast<const char*>(data), size);

  // The bytes as a script file the player loads.
  const LoadedScript loaded = LoadScriptText(bytes);
  FUZZ_CHECK(raw.substr(0, loaded.text.size()) == loaded.text, "the loaded text is not the file's bytes");
  FUZZ_CHECK(loaded.text.find('\0') == std::string::npos, "the loaded text holds a zero byte");
  FUZZ_CHECK(loaded.text.starts_with(loaded.startLine), "the start line is not the file's first line");
  FUZZ_CHECK(loaded.editor.size() <= loaded.text.size(), "the editor text grew");

  // The loaded editor text, and the text as typed (an edit box holds no zero
  // byte), run as the start hotkey runs them.
  CheckRun(Interpreter(), loaded.editor);
  if (loaded.text != loaded.editor) CheckRun(Interpreter(), loaded.text);

  // A few clicks of the delete button on the editor.
  std::string editor = loaded.text;
  for (int click = 0; click < 4 && !editor.empty(); ++click) {
    std::string shorter = WithoutLastLine(editor);
    FUZZ_CHECK(shorter.size() < editor.size(), "a delete click left a non-empty editor as it was");
    editor = std::move(shorter);
  }

  // The argument rules on the raw bytes, zero bytes and all, and on each
  // piece between commas.
  CheckCommands(raw);
  size_t start = 0;
  for (int piece = 0; piece < 8 && start <= raw.size(); ++piece) {
    const size_t comma = raw.find(',', start);
    CheckCommands(raw.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return 0;
}
