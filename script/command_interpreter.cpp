#include "script/command_interpreter.h"

#include <utility>

#include "platform/runtime/text_commands.h"
#include "script/regex_object.h"
#include "script/text_routines.h"
#include "platform/gbk_literal.h"

namespace {

// A call: a name part, "(", an argument part, ")", on one line.
constexpr std::string_view kCallPattern = "(.*?)\\((.*?)\\)";

// The name loses every ASCII blank and every full-width blank; tabs and all
// else stay.
std::string CleanName(std::string_view name) {
  return ReplaceMany(name, {{" ", ""}, {"　"_gbk, ""}}, ReplaceOptions{std::nullopt, 1, true});
}

// The program-wide instance. Held in a block that is never freed, so that a
// hotkey thread still asking for it while the process ends finds a live
// mutex.
struct GlobalSlot {
  std::mutex mutex;
  std::shared_ptr<CommandInterpreter> interpreter;
};

GlobalSlot& Slot() {
  static GlobalSlot* slot = new GlobalSlot;
  return *slot;
}

}  // namespace

CommandInterpreter::CommandInterpreter() : table_(std::make_shared<const Table>()) {}

CommandInterpreter::~CommandInterpreter() { DisposeObject(); }

CommandInterpreter::Snapshot CommandInterpreter::Load() const {
  std::lock_guard lock(tableMutex_);
  return table_;
}

void CommandInterpreter::Store(Snapshot table) {
  Snapshot old;
  {
    std::lock_guard lock(tableMutex_);
    old = std::exchange(table_, std::move(table));
  }
  // `old` is released here, outside the lock; runs that still hold it keep it.
}

void CommandInterpreter::DisposeObject() {
  std::lock_guard lock(appendMutex_);
  Store(std::make_shared<const Table>());
}

std::unique_ptr<CommandInterpreter> CommandInterpreter::CloneObject() const {
  auto copy = std::make_unique<CommandInterpreter>();
  const Snapshot snapshot = Load();
  auto table = std::make_shared<Table>();
  table->reserve(snapshot->size());
  for (const Row& row : *snapshot) table->push_back(std::make_shared<const ScriptCommand>(*row));
  copy->Store(std::move(table));
  return copy;
}

void CommandInterpreter::AddCommand(std::string_view name, CommandRoutine routine, int32_t argumentCount) {
  auto row = std::make_shared<const ScriptCommand>(ScriptCommand{std::string(name), routine, argumentCount, 0});
  std::lock_guard lock(appendMutex_);
  const Snapshot current = Load();
  auto grown = std::make_shared<Table>();
  grown->reserve(current->size() + 1);
  *grown = *current;
  grown->push_back(std::move(row));
  Store(std::move(grown));
}

int32_t CommandInterpreter::FindIn(const Table& table, std::string_view name) {
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (table[i]->name == name) return static_cast<int32_t>(i) + 1;
  }
  return static_cast<int32_t>(table.size()) + 1;
}

int32_t CommandInterpreter::FindCommand(std::string_view name) const {
  return FindIn(*Load(), name);
}

std::optional<ScriptCommand> CommandInterpreter::CommandAt(int32_t position) const {
  const Snapshot snapshot = Load();
  if (position < 1 || static_cast<std::size_t>(position) > snapshot->size()) return std::nullopt;
  return *(*snapshot)[static_cast<std::size_t>(position) - 1];
}

int32_t CommandInterpreter::CommandCount() const { return static_cast<int32_t>(Load()->size()); }

void CommandInterpreter::InvokeCommand(CommandRoutine routine, const std::vector<std::string>& arguments,
                                       int32_t count) {
  if (count != 1 || arguments.empty() || routine == nullptr) return;
  routine(arguments.front().c_str());
}

void CommandInterpreter::RunScriptText(std::string_view text) const {
  RegexObject regex;
  std::vector<std::string> arguments;
  regex.FindMatches(kCallPattern, text);
  for (int i = 0; i < regex.MatchCount();) {
    ++i;
    const std::string name = CleanName(regex.SubMatchText(i, 1));
    // One snapshot for the lookup and the row read: a row appended meanwhile
    // cannot take the place of "not found".
    const Snapshot snapshot = Load();
    const int32_t index = FindIn(*snapshot, name);
    SplitArguments(regex.SubMatchText(i, 2), arguments);
    if (index >= 1 && static_cast<std::size_t>(index) <= snapshot->size()) {
      InvokeCommand((*snapshot)[static_cast<std::size_t>(index) - 1]->routine, arguments, 1);
    }
  }
}

void CommandInterpreter::RunTextRepeated(int32_t n, std::string_view text) const {
  for (int32_t k = 0; k < n; ++k) RunScriptText(text);
}

void CommandInterpreter::SplitArguments(std::string_view text, std::vector<std::string>& arguments) {
  arguments = rt::SplitAt(text, ",");
}

void ConstructScriptInterpreter() {
  auto interpreter = std::make_shared<CommandInterpreter>();
  std::lock_guard lock(Slot().mutex);
  Slot().interpreter = std::move(interpreter);
}

void DestroyScriptInterpreter() {
  std::shared_ptr<CommandInterpreter> interpreter;
  {
    std::lock_guard lock(Slot().mutex);
    interpreter = std::move(Slot().interpreter);
  }
  if (interpreter) interpreter->DisposeObject();
  // The object itself goes when the last run that holds it ends.
}

std::shared_ptr<CommandInterpreter> ScriptInterpreter() {
  std::lock_guard lock(Slot().mutex);
  return Slot().interpreter;
}
