// Start and end of the program. The end is checked in child processes (death
// tests re-run this program), since ending is what EndProgram does.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/runtime/runtime.h"

namespace {

std::wstring CurrentDirectory() {
  wchar_t buffer[MAX_PATH * 2];
  DWORD n = GetCurrentDirectoryW(MAX_PATH * 2, buffer);
  return std::wstring(buffer, n);
}

TEST(RuntimeStart, InitRuntimeMakesTheProgramsFolderCurrent) {
  const std::wstring before = CurrentDirectory();
  wchar_t temp[MAX_PATH];
  ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
  ASSERT_TRUE(SetCurrentDirectoryW(temp));

  rt::InitRuntime();

  wchar_t module[MAX_PATH * 2];
  DWORD n = GetModuleFileNameW(nullptr, module, MAX_PATH * 2);
  std::wstring folder(module, n);
  folder.resize(folder.find_last_of(L'\\'));
  EXPECT_EQ(CompareStringOrdinal(CurrentDirectory().c_str(), -1, folder.c_str(), -1, TRUE), CSTR_EQUAL);
  SetCurrentDirectoryW(before.c_str());
}

// Prints one mark per run, so the child's error output shows how often the
// routines ran ("ran:1;" once, "ran:1;ran:2;" twice).
void PrintRun() {
  static int runs = 0;
  Sleep(50);  // long enough for another thread to try meanwhile
  std::fprintf(stderr, "ran:%d;", ++runs);
}

void AlsoPrint() { std::fprintf(stderr, "second;"); }

TEST(RuntimeEndDeathTest, EndProgramRunsTheRoutinesOnceAndEndsWithItsCode) {
  EXPECT_EXIT(
      {
        rt::RegisterEndRoutine(PrintRun);
        rt::RegisterEndRoutine(AlsoPrint);
        rt::RegisterEndRoutine(PrintRun);
        rt::EndProgram(7);
      },
      ::testing::ExitedWithCode(7), "^ran:1;second;$");
}

TEST(RuntimeEndDeathTest, RoutinesThatAlreadyRanDoNotRunAgain) {
  // The main thread's way out: the loop ended, the routines ran; a later
  // EndProgram does not run them again.
  EXPECT_EXIT(
      {
        rt::RegisterEndRoutine(PrintRun);
        rt::RunEndRoutines();
        rt::RunEndRoutines();
        rt::EndProgram(0);
      },
      ::testing::ExitedWithCode(0), "^ran:1;$");
}

TEST(RuntimeEndDeathTest, EndProgramFromAnotherThreadWhileTheMainThreadEnds) {
  EXPECT_EXIT(
      {
        rt::RegisterEndRoutine(PrintRun);
        rt::StartThread([] { rt::EndProgram(5); });
        // The main thread's loop ends at the same moment: whichever starts
        // the routines, they run once and the process still ends with 5.
        rt::RunEndRoutines();
        Sleep(20000);
        std::exit(99);
      },
      ::testing::ExitedWithCode(5), "^ran:1;$");
}

}  // namespace
