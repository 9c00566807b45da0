// What a process holds, sampled from outside it.
#pragma once
#include <windows.h>

#include <cstdint>
#include <map>
#include <string>

namespace driver {

struct ProcessFigures {
  int threads = -1;           // ThreadCount
  int handles = -1;           // HandleCount
  uint64_t privateBytes = 0;  // committed private memory
  uint64_t workingSet = 0;
};
// The threads of process `pid` (a Toolhelp snapshot); -1 when it cannot be
// taken.
int ThreadCount(DWORD pid);
// The handles open in another process, counted by duplicating each handle
// value (Wine answers GetProcessHandleCount of another process with 0).
int HandleCount(HANDLE process);
// The handles open in another process by type ("Timer" -> 7), and the same
// as one line ("Event 3, File 5, ..."), to tell what a growing count is.
std::map<std::wstring, int> HandleTypes(HANDLE process);
std::string DescribeHandleTypes(HANDLE process);
// `process` needs query, read and duplicate access (a handle from
// CreateProcess has them).
ProcessFigures SampleProcess(HANDLE process);

}  // namespace driver
