#include "tests/support/driver_figures.h"

#include <psapi.h>
#include <tlhelp32.h>

#include "platform/gbk.h"

namespace driver {

int ThreadCount(DWORD pid) {
  HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snap == INVALID_HANDLE_VALUE) return -1;
  THREADENTRY32 t{};
  t.dwSize = sizeof t;
  int n = 0;
  for (BOOL ok = Thread32First(snap, &t); ok; ok = Thread32Next(snap, &t)) n += t.th32OwnerProcessID == pid;
  CloseHandle(snap);
  return n;
}

int HandleCount(HANDLE process) {
  int n = 0;
  for (uintptr_t value = 4; value < 65536; value += 4) {
    HANDLE copy = nullptr;
    if (DuplicateHandle(process, reinterpret_cast<HANDLE>(value), GetCurrentProcess(), &copy, 0, FALSE,
                        DUPLICATE_SAME_ACCESS)) {
      ++n;
      CloseHandle(copy);
    }
  }
  return n;
}

std::map<std::wstring, int> HandleTypes(HANDLE process) {
  // ntdll's object query, for the type's name (ObjectTypeInformation, 2):
  // its answer starts with the name as a UNICODE_STRING.
  struct TypeName {
    USHORT length;
    USHORT maximumLength;
    PWSTR buffer;
  };
  using QueryObject = LONG(NTAPI*)(HANDLE, int, PVOID, ULONG, PULONG);
  static const auto query =
      reinterpret_cast<QueryObject>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryObject")));
  std::map<std::wstring, int> types;
  for (uintptr_t value = 4; value < 65536; value += 4) {
    HANDLE copy = nullptr;
    if (!DuplicateHandle(process, reinterpret_cast<HANDLE>(value), GetCurrentProcess(), &copy, 0, FALSE,
                         DUPLICATE_SAME_ACCESS)) {
      continue;
    }
    alignas(8) unsigned char answer[1024] = {};
    ULONG length = 0;
    if (query && query(copy, 2, answer, sizeof answer, &length) == 0) {
      const auto* name = reinterpret_cast<const TypeName*>(answer);
      types[std::wstring(name->buffer, name->length / sizeof(wchar_t))]++;
    } else {
      types[L"?"]++;
    }
    CloseHandle(copy);
  }
  return types;
}

std::string DescribeHandleTypes(HANDLE process) {
  std::string text;
  for (const auto& [type, count] : HandleTypes(process)) {
    text += (text.empty() ? "" : ", ") + WideToGbk(type) + " " + std::to_string(count);
  }
  return text;
}

ProcessFigures SampleProcess(HANDLE process) {
  ProcessFigures figures;
  figures.threads = ThreadCount(GetProcessId(process));
  figures.handles = HandleCount(process);
  PROCESS_MEMORY_COUNTERS memory{};
  memory.cb = sizeof memory;
  if (GetProcessMemoryInfo(process, &memory, sizeof memory)) {
    // The commit charge: on Windows the same figure as PrivateUsage, which
    // Wine leaves 0 for another process.
    figures.privateBytes = memory.PagefileUsage;
    figures.workingSet = memory.WorkingSetSize;
  }
  return figures;
}

}  // namespace driver
