// Keldra.exe started on a game folder of the test's own, the way the tests
// of this folder meet it: the folder is the game's InstallPath (removed again
// at the end), and the program shows one page.
#pragma once
#include <windows.h>

#include <string>
#include <string_view>

#include "tests/support/keldra_driver.h"

namespace loadtest {

class KeldraOnGame {
 public:
  // `game` empty: the InstallPath is left as it is.
  KeldraOnGame(const std::wstring& game, std::string_view page, driver::KeldraOptions options = {});
  ~KeldraOnGame();
  KeldraOnGame(const KeldraOnGame&) = delete;
  KeldraOnGame& operator=(const KeldraOnGame&) = delete;

  // Whether the program started and shows the page.
  bool Ready() const { return ready_; }
  HWND Main() const { return main_; }
  driver::KeldraProcess& Process() { return process_; }
  DWORD Pid() const { return process_.Pid(); }

  // Clicks a page button until its page shows; whether it does.
  bool ShowPage(std::string_view button);
  // Clicks row `row` of a list box until it is the list's current row (a
  // click lost on a loaded desktop is clicked again); whether it is.
  bool Pick(std::string_view list, int row);
  // Waits for a box of the program with this title, reads it and answers
  // it; "(no box)" when none came within the time.
  std::string AnswerBox(std::string_view title, int timeoutMs = 30000);

 private:
  bool installPathSet_ = false;
  driver::KeldraProcess process_;
  HWND main_ = nullptr;
  bool ready_ = false;
};

}  // namespace loadtest
