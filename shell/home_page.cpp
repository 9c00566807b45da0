#include "shell/home_page.h"

#include "data/blobs.h"
#include "platform/kit/kit.h"
#include "platform/runtime/window_loading.h"
#include "platform/runtime/runtime.h"
#include "shell/marquee.h"
#include "platform/gbk_literal.h"

namespace {
constexpr int kPictureShownMs = 2500;
// Longer than the wait, so the timer cannot tick again inside it.
constexpr int kPeriodDuringWaitMs = 19000;
}  // namespace

void BindHomePage(kit::Window& mainWindow) {
  kit::Window* window = &mainWindow;  // kit windows live until the process ends
  mainWindow.Get<kit::Timer>("时钟1"_gbk).onTick = [window] { OnHomePictureTimerTick(*window); };
  mainWindow.Get<kit::Timer>("时钟2"_gbk).onTick = [window] { OnMarqueeTimerTick(*window); };
}

void OnHomePictureTimerTick(kit::Window& mainWindow) {
  auto& timer = mainWindow.Get<kit::Timer>("时钟1"_gbk);
  auto& picture = mainWindow.Get<kit::Picture>("zuo1");
  timer.SetPeriod(kPeriodDuringWaitMs);
  picture.SetPicture(EmbeddedBlob(BlobId::HomePicture1));
  // Closing the window ends the wait at once, and the program with it:
  // nothing is left to show the second picture in.
  if (!rt::DelayWithEvents(kPictureShownMs, mainWindow)) return;
  picture.SetPicture(EmbeddedBlob(BlobId::HomePicture2));
  timer.SetPeriod(kPictureShownMs);
}

void OnMarqueeTimerTick(kit::Window& mainWindow) {
  auto& line = mainWindow.Get<kit::Label>("标签EX5"_gbk);
  line.SetLeft(NextMarqueeLeft(line.Left()));
}
