#include "shell/home_page.h"

#include "data/blobs.h"
#include "platform/kit/kit.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/window_loading.h"
#include "shell/marquee.h"

namespace {
constexpr int kPictureShownMs = 2500;
// Longer than the wait, so the timer cannot tick again inside it.
constexpr int kPeriodDuringWaitMs = 19000;
}  // namespace

void BindHomePage(const HomePage& page) {
  // The controls live until the process ends; the handlers keep a copy of
  // the references.
  page.pictureTimer.onTick = [page] { OnHomePictureTimerTick(page); };
  page.scrollTimer.onTick = [page] { OnMarqueeTimerTick(page); };
}

void OnHomePictureTimerTick(const HomePage& page) {
  page.pictureTimer.SetPeriod(kPeriodDuringWaitMs);
  page.picture.SetPicture(EmbeddedBlob(BlobId::HomePicture1));
  // Closing the window ends the wait at once, and the program with it:
  // nothing is left to show the second picture in.
  if (!rt::DelayWithEvents(kPictureShownMs, page.picture.Owner())) return;
  page.picture.SetPicture(EmbeddedBlob(BlobId::HomePicture2));
  page.pictureTimer.SetPeriod(kPictureShownMs);
}

void OnMarqueeTimerTick(const HomePage& page) {
  page.scrollingLine.SetLeft(NextMarqueeLeft(page.scrollingLine.Left()));
}
