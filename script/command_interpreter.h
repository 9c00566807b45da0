// The script's command interpreter: a table of named commands, and a run of a
// script text that finds every call name(argument) in it and calls the
// command of that name with the argument.
//
// Threads: the table is appended to on the UI thread (at every start of the
// script) while runs on hotkey threads look commands up. The table is an
// immutable snapshot held by a shared pointer: an append publishes a new,
// longer snapshot; a lookup works on the snapshot it took, so it never sees a
// half-grown or freed list, and the position it finds and the row it then
// reads come from the same snapshot. A mutex guards only the taking and the
// replacing of the pointer, never a lookup or a command's run.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A command routine: called with one argument text (GBK, zero-terminated).
using CommandRoutine = void (*)(const char* text);

// One row of the table; rows are never changed once added.
struct ScriptCommand {
  std::string name;
  CommandRoutine routine = nullptr;
  int32_t argumentCount = 0;  // kept, never read back
  int32_t reserved = 0;
};

class CommandInterpreter {
 public:
  CommandInterpreter();
  ~CommandInterpreter();  // DisposeObject
  CommandInterpreter(const CommandInterpreter&) = delete;
  CommandInterpreter& operator=(const CommandInterpreter&) = delete;

  // Empties the table. A run still going on another thread keeps the
  // snapshot it holds alive; its further lookups see the empty table, so it
  // passes over the rest of its calls.
  void DisposeObject();
  // A deep copy: new rows with their own names, same routines and counts.
  std::unique_ptr<CommandInterpreter> CloneObject() const;
  // Appends a row; an existing or empty name is not looked for.
  void AddCommand(std::string_view name, CommandRoutine routine, int32_t argumentCount);
  // 1-based position of the first row with exactly this name (byte for byte),
  // or the row count + 1.
  int32_t FindCommand(std::string_view name) const;
  // The row at a 1-based position, if there is one.
  std::optional<ScriptCommand> CommandAt(int32_t position) const;
  int32_t CommandCount() const;
  // Calls the routine with the first argument on this thread, only when
  // count is 1 and there is an argument.
  static void InvokeCommand(CommandRoutine routine, const std::vector<std::string>& arguments,
                            int32_t count);
  // Runs every call of the text, one after the other, on this thread.
  void RunScriptText(std::string_view text) const;
  // RunScriptText n times (none for n < 1).
  void RunTextRepeated(int32_t n, std::string_view text) const;
  // The text cut at every "," into `arguments` (old content replaced): no
  // pieces for the empty text; a piece before every ","; the piece after the
  // last "," only when it is not empty.
  static void SplitArguments(std::string_view text, std::vector<std::string>& arguments);

 private:
  using Row = std::shared_ptr<const ScriptCommand>;
  using Table = std::vector<Row>;
  using Snapshot = std::shared_ptr<const Table>;

  static int32_t FindIn(const Table& table, std::string_view name);
  Snapshot Load() const;
  void Store(Snapshot table);

  mutable std::mutex tableMutex_;  // guards table_ itself, not what it points to
  Snapshot table_;
  std::mutex appendMutex_;  // appends take turns, so none is lost
};

// The program-wide interpreter, `ScriptInterpreter`. The globals module
// constructs it at start and destroys it at the end. Runs on hotkey threads
// may outlive the tear-down (the program does not wait for them): a run takes
// its own reference when it starts, so the object lives until that run ends,
// and the tear-down empties the table, so such a run calls nothing more.
void ConstructScriptInterpreter();
void DestroyScriptInterpreter();
// The instance, or nullptr outside construction and tear-down.
std::shared_ptr<CommandInterpreter> ScriptInterpreter();
