// The download window's handlers in this process, with real kit windows, a
// real download object and real servers: for what no player can bring
// about from outside, a window created while its row's previous task still
// holds the download object. The window must neither hang the UI thread
// nor vanish without a word: its timer tries again, and either the
// download starts or the player is told.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "platform/gbk.h"
#include "platform/runtime/window_loading.h"
#include "skins/download_display.h"
#include "skins/download_records.h"
#include "skins/download_window_layout.h"
#include "skins/game_folder.h"
#include "skins/map_downloads.h"
#include "skins/skin_tables.h"
#include "tests/support/http_test_server.h"
#include "tests/support/keldra_driver.h"
#include "platform/gbk_literal.h"

namespace {

using driver::HttpExchange;
using driver::HttpRequestSeen;
using driver::HttpTestServer;

constexpr int kRow = 2;

int32_t QuietNotifier(int32_t, int32_t, int32_t, int32_t, int32_t) { return 0; }

// What the player sees of one download window: whether it showed, and the
// box that ended it (answered with OK).
struct Seen {
  std::atomic<bool> windowShown{false};
  std::string box = "(no box)";
};

// Loads the row's download window, modal, as 修改 does, while another
// thread watches it as the player would; returns once it is gone.
void LoadDownloadWindow(Seen& seen) {
  std::thread player([&seen] {
    driver::WaitUntil([] {
      HWND w = FindWindowW(nullptr, L"\u4E0B\u8F7D\u4E2D....");  // 下载中....
      return w && IsWindowVisible(w);
    }, 10000);
    seen.windowShown = FindWindowW(nullptr, L"\u4E0B\u8F7D\u4E2D....") != nullptr;
    if (HWND box = driver::WaitForMessageBox("Orvane", GetCurrentProcessId(), 15000)) {
      seen.box = driver::MessageBoxText(box);
      driver::AnswerMessageBox(box);
    }
  });
  rt::LoadWindow(DownloadWindowLayout(kRow), [](kit::Window& w) { OnDownloadWindowCreated(kRow, w); }, true);
  player.join();
}

class MapDownloads : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateDirectoryW((game_.Path() + L"\\Game").c_str(), nullptr);
    SetGameFolderPath(WideToGbk(game_.Path()));
    ConstructDownloadObject(kRow);
    ConstructDownloadParams(kRow);
  }
  void TearDown() override {
    DestroyDownloadObject(kRow);
    DestroyDownloadParams(kRow);
  }
  // A task of the test's own on the row's object, as the previous install's
  // task that has not let go of it yet.
  void Occupy(const HttpTestServer& server) {
    DownloadParams p{};
    SetMapDownload(p, server.Address() + "previous.zip", WideToGbk(game_.Path()) + "\\previous.zip", QuietNotifier);
    ASSERT_TRUE(AddDownloadTask(*MapDownloadRow(kRow).object, p));
  }
  std::wstring GameFile(std::string_view gbkName) const { return game_.Path() + L"\\Game\\" + GbkToWide(gbkName); }

  driver::TempFolder game_{L"kmd"};
};

TEST_F(MapDownloads, AWindowWhoseObjectStaysTakenTellsThePlayerAndCloses) {
  HttpTestServer stalled([](const HttpRequestSeen&, HttpExchange& x) {
    x.Send("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n");
    x.Send(std::string(1000, 'x'));
    x.Pause(8000);
  });
  Occupy(stalled);
  Seen seen;
  LoadDownloadWindow(seen);
  EXPECT_TRUE(seen.windowShown);  // the UI thread went on while it waited
  EXPECT_EQ(seen.box, DownloadNotStartedText());
  EXPECT_TRUE(driver::FolderNames(game_.Path() + L"\\Game").empty());
}

TEST_F(MapDownloads, AWindowWhoseObjectIsFreedSoonStartsItsDownloadFromItsTimer) {
  const std::string body = driver::TestBody(50000);
  HttpTestServer previous([](const HttpRequestSeen&, HttpExchange& x) {
    x.Pause(600);  // then the previous task ends, and lets the object go
    x.Send("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n");
  });
  HttpTestServer maps([&](const HttpRequestSeen& r, HttpExchange& x) { driver::AnswerWithRange(body, r, x); });
  const std::string savedServer(MapServerAddress());
  SetMapServerAddress(maps.Address());
  Occupy(previous);
  Seen seen;
  LoadDownloadWindow(seen);
  SetMapServerAddress(savedServer);
  EXPECT_TRUE(seen.windowShown);
  EXPECT_EQ(seen.box, "修改成功！"_gbk);
  const MapSkinEntry& map = *MapSkinAt(kRow);
  EXPECT_TRUE(driver::ReadFileBytes(GameFile(map.fileName)) == std::vector<uint8_t>(body.begin(), body.end()));
  EXPECT_TRUE(driver::FileExists(GameFile("ClientZips.txt")));
}

}  // namespace
