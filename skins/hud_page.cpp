#include "skins/hud_page.h"

#include <array>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "data/blobs.h"
#include "platform/kit/kit.h"
#include "platform/runtime/runtime.h"
#include "platform/zip/zip_control.h"
#include "skins/skin_tables.h"

namespace {

// The page, for the worker threads: its controls live for the whole run and
// the kit lets any thread read them.
std::optional<HudPage> boundPage;

// Installs and restores write the same pack files and textures. Side by side,
// one worker could rewrite a pack file while another is extracting it, and
// the second would fail on a pack it had written itself; so the file work of
// the page runs one worker at a time, each one finding the folder as the one
// before left it. (The messages are shown outside it.)
std::mutex& FileWork() {
  static std::mutex lock;
  return lock;
}

// And in the order of the clicks: the folder ends as the player's last click
// asks. A lock alone does not keep that order: of two workers started by two
// quick clicks, the second could take it first, and a restore clicked after
// an install was then undone by the install. Each click queues what it
// starts (a skin's row, or kRestoreTurn) on the UI thread; a worker waits
// until its operation is the first in the queue and no other is working.
// Workers of the same operation are interchangeable, so a worker needs to
// know only what it does, not which click started it.
constexpr int kRestoreTurn = 0;

class Turns {
 public:
  void Queue(int operation) {
    std::lock_guard lock(mutex_);
    order_.push_back(operation);
  }
  // The worker of the last queued operation did not start.
  void WithdrawLast() {
    {
      std::lock_guard lock(mutex_);
      if (!order_.empty()) order_.pop_back();
    }
    changed_.notify_all();
  }
  HudOutcome RunInTurn(int operation, HudOutcome (*work)()) {
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return !busy_ && !order_.empty() && order_.front() == operation; });
      busy_ = true;
    }
    const HudOutcome outcome = work();
    {
      std::lock_guard lock(mutex_);
      busy_ = false;
      order_.pop_front();
    }
    changed_.notify_all();
    return outcome;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<int> order_;
  bool busy_ = false;
};

Turns& ClickTurns() {
  static Turns turns;
  return turns;
}

// The folder box as it is now; the kit's reads are safe from any thread.
std::string BoxText() { return boundPage->folder.folderBox.Text(); }

std::string TexturesFolder() { return BoxText() + std::string(kTexturesFolder); }
std::string PackPath(std::string_view fileName) { return TexturesFolder() + "\\" + std::string(fileName); }

// Writes a carried pack into the game's texture folder and extracts it there.
// Each step takes the folder from the box as it is at that step (the player
// may edit it meanwhile): five reads in all.
HudOutcome InstallPack(std::string_view fileName, BlobId pack) {
  std::lock_guard lock(FileWork());
  HudOutcome outcome;
  outcome.pack = fileName;
  // Replaced whole: a run that ends mid-write leaves no half pack under its name.
  const bool written = rt::ReplaceFileWhole(PackPath(fileName), {EmbeddedBlob(pack)}) == 1;
  if (BoxText().empty()) {
    outcome.result = HudResult::kFolderEmpty;
  } else if (!rt::PathExists(TexturesFolder())) {
    outcome.result = HudResult::kNoTexturesFolder;
  } else if (!written) {
    // A pack that could not be written now is not extracted: an older file
    // of that name is not what the player asked for.
    outcome.result = HudResult::kPackNotWritten;
  } else {
    const std::string packPath = PackPath(fileName);
    const std::string folder = TexturesFolder();
    if (ExtractZipToFolder(boundPage->zip, packPath, folder, &outcome.extraction) != 1) {
      outcome.result = HudResult::kExtractFailed;
    }
  }
  return outcome;
}

// On the calling thread, which it holds until the player closes the box.
void ShowOutcome(HudAction action, const HudOutcome& outcome) {
  kit::KitMessageBox(HudMessage(action, outcome), 64, kHudMessageTitle);
}

template <int Row>
void HudSkinThreadEntry() {
  ShowOutcome(HudAction::kInstall, ClickTurns().RunInTurn(Row, [] { return InstallHudSkin(Row); }));
}

// One thread routine per row (a thread starts with no argument).
template <size_t... I>
constexpr std::array<void (*)(), sizeof...(I)> MakeHudSkinThreadEntries(std::index_sequence<I...>) {
  return {&HudSkinThreadEntry<static_cast<int>(I) + 1>...};
}
constexpr auto kHudSkinThreadEntries = MakeHudSkinThreadEntries(std::make_index_sequence<kHudSkinCount>());

}  // namespace

HudOutcome InstallHudSkin(int row) {
  const HudSkinEntry* skin = HudSkinAt(row);
  if (!skin) return HudOutcome{HudResult::kNoSkinSelected, {}, {}};
  return InstallPack(skin->fileName, skin->pack);
}

HudOutcome RestoreHudTextures() { return InstallPack(StockHudPack.fileName, StockHudPack.pack); }

void RestoreHudThreadEntry() {
  ShowOutcome(HudAction::kRestore, ClickTurns().RunInTurn(kRestoreTurn, RestoreHudTextures));
}

void OnHudSkinListSelect(const HudPage& page) {
  const HudSkinEntry* skin = HudSkinAt(page.skinList.CurrentIndex());
  if (skin) page.preview.SetPicture(EmbeddedBlob(skin->preview));
}

void OnReplaceHudButtonClick(const HudPage& page) {
  const HudSkinEntry* skin = HudSkinAt(page.skinList.CurrentIndex());
  // The worker tells the outcome when it knows it; only what stops the work
  // before it starts is told here.
  if (!skin) {
    ShowOutcome(HudAction::kInstall, HudOutcome{HudResult::kNoSkinSelected, {}, {}});
    return;
  }
  ClickTurns().Queue(skin->index);
  if (!rt::StartThread(kHudSkinThreadEntries[static_cast<size_t>(skin->index - 1)])) {
    ClickTurns().WithdrawLast();
    ShowOutcome(HudAction::kInstall, HudOutcome{HudResult::kThreadNotStarted, std::string(skin->fileName), {}});
  }
}

void OnRestoreHudButtonClick() {
  ClickTurns().Queue(kRestoreTurn);
  if (!rt::StartThread(RestoreHudThreadEntry)) {
    ClickTurns().WithdrawLast();
    ShowOutcome(HudAction::kRestore, HudOutcome{HudResult::kThreadNotStarted, std::string(StockHudPack.fileName), {}});
  }
}

void OnAutoSearchButtonClick(const GameFolderRow& folder) {
  // Read only, from the registry's 32-bit view, where the game's 32-bit
  // installer writes; empty when the value is missing.
  folder.folderBox.SetText(rt::ReadRegistryText(rt::kLocalMachine, "SOFTWARE\\Tencent\\LOL\\InstallPath"));
}

void BindHudPage(const HudPage& page) {
  boundPage.emplace(page);
  page.skinList.onItemChosen = [page] { OnHudSkinListSelect(page); };
  page.install.onClick = [page] { OnReplaceHudButtonClick(page); };
  page.restore.onClick = OnRestoreHudButtonClick;
  page.folder.search.onClick = [folder = page.folder] { OnAutoSearchButtonClick(folder); };
}
