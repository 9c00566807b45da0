#include "tests/load/helper_processes.h"

#include <vector>

#include "platform/gbk.h"
#include "tests/support/keldra_driver.h"

namespace loadtest {

namespace {

bool Start(const std::wstring& exe, std::wstring arguments, PROCESS_INFORMATION& pi) {
  std::wstring command = L"\"" + exe + L"\" " + arguments;
  STARTUPINFOW si{};
  si.cb = sizeof si;
  return CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi) != 0;
}

void End(PROCESS_INFORMATION& pi) {
  if (!pi.hProcess) return;
  TerminateProcess(pi.hProcess, 0);
  WaitForSingleObject(pi.hProcess, 5000);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  pi = {};
}

}  // namespace

HeldFile::HeldFile(const std::wstring& path) {
  // The holder sets the event once it has the file open; it ends at once
  // when it cannot open it.
  HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  SetHandleInformation(ready, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  const std::wstring exe = driver::ProgramFolder() + L"file_holder.exe";
  std::wstring command = L"\"" + exe + L"\" " + std::to_wstring(reinterpret_cast<uintptr_t>(ready)) + L" \"" + path + L"\"";
  STARTUPINFOW si{};
  si.cb = sizeof si;
  if (CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi_)) {
    HANDLE waits[] = {ready, pi_.hProcess};
    held_ = WaitForMultipleObjects(2, waits, FALSE, 10000) == WAIT_OBJECT_0;
  }
  CloseHandle(ready);
}

HeldFile::~HeldFile() { Release(); }

void HeldFile::Release() {
  End(pi_);
  held_ = false;
}

ServerProcess::ServerProcess(size_t bodySize, size_t bytesPerStep) {
  driver::TempFolder folder(L"ksp");
  const std::wstring portFile = folder.Path() + L"\\port";
  if (!Start(driver::ProgramFolder() + L"map_server_process.exe",
             L"\"" + portFile + L"\" " + std::to_wstring(bodySize) + L" " + std::to_wstring(bytesPerStep), pi_)) {
    return;
  }
  std::string port;
  driver::WaitUntil([&] {
    const std::vector<uint8_t> bytes = driver::ReadFileBytes(portFile);
    port.assign(bytes.begin(), bytes.end());
    return !port.empty() && port.back() == '\n';
  }, 10000);
  if (!port.empty() && port.back() == '\n') {
    port.pop_back();
    address_ = "http://127.0.0.1:" + port + "/";
  }
}

ServerProcess::~ServerProcess() { Kill(); }

void ServerProcess::Kill() { End(pi_); }

}  // namespace loadtest
