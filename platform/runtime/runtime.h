// Services of the program's run time: start and end, message boxes, files,
// the registry, threads and waits. (Windows and their message loops are in
// platform/kit/window_loading.h.)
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

namespace rt {

// Sets the run time up: the program's own folder becomes the current
// directory. (The kit makes itself ready when the first window is created.)
void InitRuntime();

// --- start and end -------------------------------------------------------
using EndRoutine = void (*)();
void RegisterEndRoutine(EndRoutine routine);
// Runs the registered end routines; only the first call does anything.
void RunEndRoutines();
// Runs the end routines, releases the run time and ends the process.
[[noreturn]] void EndProgram(int exitCode);

// --- messages ------------------------------------------------------------
// The run time's plain box, task-modal; caption "信息：" when none is given.
int RuntimeMessageBox(std::string_view text, unsigned style = 0,
                      std::optional<std::string_view> caption = std::nullopt);

// --- files ---------------------------------------------------------------
// Creates or empties the file and writes the pieces in order. 1, or 0 on an
// empty path or any failure.
int WriteBytesToFile(std::string_view path, std::initializer_list<std::span<const uint8_t>> pieces);
// The whole file, or empty bytes on failure.
std::vector<uint8_t> ReadWholeFile(std::string_view path);
bool RemoveFile(std::string_view path);
// Whether a file or folder of that path exists.
bool PathExists(std::string_view path);

// --- registry ------------------------------------------------------------
enum RegistryRoot { kClassesRoot = 1, kCurrentConfig = 2, kCurrentUser = 3, kLocalMachine = 4, kUsers = 5 };
// `keyAndValue` is the key path and the value name joined by a backslash.
// A string value as stored, an expandable one expanded, else `fallback`.
// The program's registry view is the 32-bit one, where the game's installer
// writes.
std::string ReadRegistryText(int root, std::string_view keyAndValue, std::string_view fallback = "");

// --- threads and waits ---------------------------------------------------
void SleepMilliseconds(int milliseconds);  // below 0 counts as 0
void ProcessEvents();                      // dispatches this thread's pending messages
// Waits more than `milliseconds` while dispatching this thread's messages;
// nothing for 0 or less.
void DelayWithEvents(int milliseconds);
// A new thread runs the routine; its handle is closed at once.
bool StartThread(void (*routine)());
// Calls a routine that takes one text.
void CallRoutine(void (*routine)(const char* text), const std::string& text);

}  // namespace rt
