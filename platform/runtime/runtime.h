// Services of the program's run time: start and end, message boxes, files,
// the registry, threads and waits. (Windows and their message loops are in
// platform/runtime/window_loading.h.)
// Paths and texts are GBK; files are opened through the wide functions.
#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/unique_handle.h"

namespace rt {

// Sets the run time up: the program's own folder becomes the current
// directory. (The kit makes itself ready when the first window is created.)
void InitRuntime();

// --- start and end -------------------------------------------------------
using EndRoutine = void (*)();
// Adds a routine to run when the program ends; one registered twice is kept
// once.
void RegisterEndRoutine(EndRoutine routine);
// Runs the registered end routines in their order; only the first call does
// anything. Safe from any thread: a second caller waits until the first call
// has finished them, and a call from inside an end routine returns at once.
void RunEndRoutines();
// From any thread: runs the end routines, flushes the C streams and ends the
// process with the code.
[[noreturn]] void EndProgram(int exitCode);
// A run-time error: the run time's error box with `text` (the error icon and
// the box's own caption), then EndProgram(1), end routines included. From
// any thread. An error while another is already being reported (a handler
// that the box's own message loop ran) returns at once: the first report
// ends the program.
void EndOnRuntimeError(std::string_view text);
// A failure that nothing handled reached the boundary of a system callback
// (a window's handler, an idle task, a thread's routine): the program cannot
// be trusted to go on half done, so it is a run-time error. Called from
// inside the catch at that boundary.
void EndOnRuntimeError();

// --- messages ------------------------------------------------------------
// The run time's plain box, task-modal; caption "信息：" when none is given.
// The program's one box (message_box.h), modal for the calling thread only.
int RuntimeMessageBox(std::string_view text, unsigned style = 0,
                      std::optional<std::string_view> caption = std::nullopt);

// --- files ---------------------------------------------------------------
// Creates or empties the file and writes the pieces in order. 1, or 0 on an
// empty path or any failure. (Paths are converted from code page 936 and
// opened through the wide functions, whatever the system's code page.)
int WriteBytesToFile(std::string_view path, std::initializer_list<std::span<const uint8_t>> pieces);
// The same content, but the file is replaced whole: the bytes go to a
// temporary file beside it, which then takes its place in one move. Readers
// never see a half-written file, and on any failure (folder missing, target
// read-only or locked, disk full) the old file stays as it was and no
// temporary file is left. 1 or 0 as above.
int ReplaceFileWhole(std::string_view path, std::initializer_list<std::span<const uint8_t>> pieces);
// A new, empty file under a temporary name of ours (temporary_names.h) in
// the folder of `target`, open for writing and shared with no one, for
// content that takes the target's place once complete. Before this process
// makes its first temporary file in a folder, it deletes the ones an earlier
// run left there (killed mid-write); one that another running copy of the
// program holds open cannot be deleted and stays. An invalid handle when no
// file could be made; `path` gets the new file's path.
UniqueHandle CreateTemporaryBeside(std::string_view target, std::wstring& path);
// The same replacement for content that comes in pieces over time (an
// entry being inflated): Write as often as needed, then Commit. Until Commit
// the target is untouched; an object dropped without Commit (or whose Commit
// failed) deletes its temporary file and leaves the old file as it was.
class FileReplacement {
 public:
  struct Options {
    // A read-only target is replaced too (its attribute is cleared just
    // before the move, and put back if the move fails).
    bool replaceReadOnly = false;
    // Flush the content to the disk before the move. Worth it for a file the
    // player made (a script); skipped for files that can be extracted again,
    // where a flush per file would make extraction several times slower.
    bool flush = true;
  };
  explicit FileReplacement(std::string_view path, Options options);
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  bool Opened() const;  // the temporary file was made
  bool Write(std::span<const uint8_t> bytes);
  // The new file's last-write time, as a local date and time (as ZIP entries
  // keep theirs); the file otherwise gets the time of writing.
  struct LocalTime {
    int year, month, day, hour, minute, second;  // month and day from 1
  };
  void SetWriteTime(const LocalTime& time);
  // Moves the new file over the target in one step; whether it did.
  bool Commit();

 private:
  std::wstring target_;
  std::wstring temp_;
  UniqueHandle file_;  // the temporary file while it is open
  Options options_;
  bool failed_ = false;
  bool committed_ = false;
};
// Whether someone holds the file open in a way that forbids deleting or
// replacing it (the game, while it uses a texture). False when the file is
// missing or can be replaced.
bool FileHeldOpen(std::string_view path);
// Creates the folder and every missing folder above it; whether the path is a
// folder afterwards.
bool CreateFolders(std::string_view path);

// A file read at any offset, for content too large to read whole.
class ReadableFile {
 public:
  explicit ReadableFile(std::string_view path);
  ~ReadableFile();
  ReadableFile(const ReadableFile&) = delete;
  ReadableFile& operator=(const ReadableFile&) = delete;
  bool Opened() const { return file_.Valid(); }
  bool Missing() const { return missing_; }  // not opened because no such file exists
  uint64_t Size() const { return size_; }
  // Up to `to.size()` bytes from `offset`: how many were read, -1 on an error.
  int64_t ReadAt(uint64_t offset, std::span<uint8_t> to);

 private:
  UniqueHandle file_;
  bool missing_ = false;
  uint64_t size_ = 0;
};

// The whole file, or empty bytes on failure.
std::vector<uint8_t> ReadWholeFile(std::string_view path);
// Deletes a file; whether it was deleted.
bool RemoveFile(std::string_view path);
// Whether a file or folder of exactly that path exists ("*" and "?" are no
// wildcards here). False for an empty path.
bool PathExists(std::string_view path);
// Whether a folder of exactly that path exists.
bool IsFolder(std::string_view path);

// --- registry ------------------------------------------------------------
enum RegistryRoot { kClassesRoot = 1, kCurrentConfig = 2, kCurrentUser = 3, kLocalMachine = 4, kUsers = 5 };
// `keyAndValue` is the key path and the value name joined by a backslash
// (split at the last one, character by character over GBK). A string value
// as stored, an expandable one expanded, else `fallback` (a root outside 1-5,
// a missing key or value, another type).
// The program is 64-bit but the game's installer is 32-bit, so the key is
// read from the registry's 32-bit view (KEY_WOW64_32KEY), where the
// installer wrote it.
std::string ReadRegistryText(int root, std::string_view keyAndValue, std::string_view fallback = "");

// --- threads and waits ---------------------------------------------------
void SleepMilliseconds(int milliseconds);  // below 0 counts as 0
// Dispatches this thread's pending messages. A WM_QUIT among them is posted
// again afterwards, so the message loop that owns it still ends.
void ProcessEvents();
// The pump under ProcessEvents, for waits that dispatch messages: it
// dispatches what is pending up to a WM_QUIT, which is not reposted; its exit
// code is handed back, for the waiting code to post when its wait is over.
std::optional<int> DispatchPendingMessages();
// Waits more than `milliseconds` while dispatching this thread's messages;
// nothing for 0 or less. It sleeps until a message comes or the time is up,
// so it does not keep a core busy. A WM_QUIT that comes meanwhile ends the
// wait at once and is posted again, for the loop that owns it, which then
// ends too (the last window has gone). True when the whole time was waited,
// false when the wait ended early.
bool DelayWithEvents(int milliseconds);
// The same wait, which also ends as soon as `stillWanted` (asked after each
// turn of dispatching) says false: the window it serves is gone, say.
bool DelayWithEvents(int milliseconds, const std::function<bool()>& stillWanted);
// Runs the task later on the calling thread, from its message loop, when the
// loop has nothing else to do: no sent or posted message, input or paint is
// waiting (the task rides on a thread timer, and timers come last). Queued
// tasks run one per turn of the loop, in their order, so what comes in
// between two of them is handled between them. A task still queued when the
// program ends does not run. For work that belongs on this thread and that
// the player need not wait for. A task that throws is a run-time error
// (EndOnRuntimeError). The same queue and drain as a window's tasks
// (tasks.h), with idle timing.
void RunWhenIdle(std::function<void()> task);
// A new thread runs the routine; its handle is closed at once. False for a
// null routine or when no thread could be made. A routine that throws is a
// run-time error.
bool StartThread(void (*routine)());
// Calls a routine that takes one text (nothing for a null routine).
void CallRoutine(void (*routine)(const char* text), const std::string& text);

}  // namespace rt
