#include "tests/load/keldra_on_game.h"

#include <optional>

#include "platform/gbk.h"
#include "tests/support/hero_test_support.h"

namespace loadtest {

namespace {

// The registry is set before the program starts, which reads it at start.
driver::KeldraOptions SetInstallPathFirst(const std::wstring& game, driver::KeldraOptions options, bool& set) {
  set = !game.empty() && driver::SetInstallPath(WideToGbk(game));
  return options;
}

}  // namespace

KeldraOnGame::KeldraOnGame(const std::wstring& game, std::string_view page, driver::KeldraOptions options)
    : process_(SetInstallPathFirst(game, std::move(options), installPathSet_)) {
  main_ = process_.WaitForMainWindow();
  ready_ = main_ && (game.empty() || installPathSet_) && ShowPage(page);
  if (!ready_) driver::SaveScreenshot(driver::ArtifactPath(L"load-not-ready.png"));
}

bool KeldraOnGame::ShowPage(std::string_view button) {
  // A click lost on a loaded desktop is clicked again; a page shown already
  // is not clicked (a player would not).
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (driver::HasSelectedLook(main_, button)) return driver::WaitForIdle(main_);
    if (herotest::ShowPage(main_, button)) return true;
  }
  return false;
}

KeldraOnGame::~KeldraOnGame() {
  process_.Terminate();
  if (installPathSet_) driver::SetInstallPath(std::nullopt);
}

bool KeldraOnGame::Pick(std::string_view list, int row) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    driver::ClickListItem(main_, list, row);
    if (driver::WaitUntil([&] { return driver::ListCurrentIndex(main_, list) == row; }, 3000)) return true;
  }
  return false;
}

std::string KeldraOnGame::AnswerBox(std::string_view title, int timeoutMs) {
  HWND box = driver::WaitForMessageBox(title, Pid(), timeoutMs);
  if (!box) return "(no box)";
  const std::string text = driver::MessageBoxText(box);
  driver::AnswerMessageBox(box);
  return text;
}

}  // namespace loadtest
