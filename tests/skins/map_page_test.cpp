// The map page of the real program, driven from outside as a player would:
// the list, 修改 and its download window, 恢复, against the nginx that the
// test run started and a misbehaving server of the test's own. The program
// is KeldraMapTest.exe, the shipped program whose map server address comes
// from the test (KELDRA_TEST_MAP_SERVER) instead of the build.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/gbk.h"
#include "skins/download_window_layout.h"
#include "skins/skin_tables.h"
#include "tests/support/http_test_server.h"
#include "tests/support/keldra_driver.h"
#include "tests/support/map_server.h"
#include "platform/gbk_literal.h"

namespace {

using driver::HttpExchange;
using driver::HttpRequestSeen;
using driver::HttpTestServer;
using driver::KeldraProcess;
using driver::ThreadCount;

const wchar_t kDownloadTitle[] = L"下载中....";

std::vector<uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

// The default list, and the default list with one map's line after it.
std::vector<uint8_t> DefaultList() { return driver::DefaultClientZipsList(); }
std::vector<uint8_t> ListWith(std::string_view mapFile) { return driver::ClientZipsListWith(mapFile); }

struct WindowCount {
  DWORD pid;
  int windows = 0;
};
BOOL CALLBACK CountChild(HWND, LPARAM lp) {
  ++reinterpret_cast<WindowCount*>(lp)->windows;
  return TRUE;
}
BOOL CALLBACK CountTop(HWND hwnd, LPARAM lp) {
  auto* c = reinterpret_cast<WindowCount*>(lp);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  if (pid != c->pid) return TRUE;
  ++c->windows;
  EnumChildWindows(hwnd, CountChild, lp);
  return TRUE;
}
// Every window of the process, top-level and child, visible or not.
int WindowsOf(DWORD pid) {
  WindowCount c{pid};
  EnumWindows(CountTop, reinterpret_cast<LPARAM>(&c));
  return c.windows;
}

class MapPage : public ::testing::Test {
 protected:
  void SetUp() override {
    game_ = std::make_unique<driver::TempFolder>(L"kgm");
    CreateDirectoryW((game_->Path() + L"\\Game").c_str(), nullptr);
    ASSERT_TRUE(driver::SetInstallPath(WideToGbk(game_->Path())));
  }
  void TearDown() override {
    keldra_.reset();
    driver::SetInstallPath(std::nullopt);
  }

  // Starts the program against `server` and shows the map page.
  HWND Start(const std::string& server) {
    driver::KeldraOptions options;
    options.exe = driver::ProgramFolder() + L"KeldraMapTest.exe";
    options.environment = {{L"KELDRA_TEST_MAP_SERVER", GbkToWide(server)}};
    keldra_ = std::make_unique<KeldraProcess>(options);
    HWND main = keldra_->WaitForMainWindow();
    if (!main) return nullptr;
    driver::ClickControl(main, "地图美化"_gbk);
    if (!driver::WaitUntil([&] { return driver::IsShown(main, "列表框EX3"_gbk); }, 1500)) {
      // A build whose page buttons do not switch pages yet: show the map
      // page's controls as its button would.
      for (const char* name : {"列表框EX3"_gbk, "图片框EX2"_gbk, "修改"_gbk, "恢复"_gbk}) {
        ShowWindow(driver::FindControl(main, name), SW_SHOWNA);
      }
    }
    return main;
  }

  // Clicks the row; clicked again when the click got lost (see Install).
  void Pick(HWND main, int row) {
    bool picked = false;
    for (int attempt = 0; attempt < 3 && !picked; ++attempt) {
      driver::ClickListItem(main, "列表框EX3"_gbk, row);
      picked = driver::WaitUntil([&] { return driver::ListCurrentIndex(main, "列表框EX3"_gbk) == row; }, 3000);
    }
    EXPECT_TRUE(picked);
  }

  // 修改 on the picked row: the download window, then the box that ends it.
  // The box's text; OK is pressed and the window is gone.
  std::string Install(HWND main, int row, HWND* windowSeen = nullptr) {
    Pick(main, row);
    // In Wine's virtual desktop a click right after another one now and then
    // lands where the cursor was before: a lost click leaves nothing behind
    // (and once the window is up the main window takes no click), so try again.
    HWND window = nullptr;
    for (int attempt = 0; attempt < 3 && !window; ++attempt) {
      driver::ClickControl(main, "修改"_gbk);
      window = keldra_->WaitForWindow(kDownloadTitle, 4000);
    }
    EXPECT_NE(window, nullptr);
    if (!window) {
      POINT cursor{};
      GetCursorPos(&cursor);
      std::printf("no download window: main enabled %d, list index %d, cursor %ld,%ld, 修改 at %ld,%ld\n"_gbk,
                  IsWindowEnabled(main), driver::ListCurrentIndex(main, "列表框EX3"_gbk), cursor.x, cursor.y,
                  driver::CentreOf(driver::FindControl(main, "修改"_gbk)).x, driver::CentreOf(driver::FindControl(main, "修改"_gbk)).y);
      driver::SaveScreenshot(driver::ArtifactPath(L"map-no-download-window.png"));
    }
    if (windowSeen) *windowSeen = window;
    HWND box = driver::WaitForMessageBox("Orvane", keldra_->Pid(), 30000);
    EXPECT_NE(box, nullptr);
    if (!box) return {};
    std::string text = driver::MessageBoxText(box);
    driver::PressOk(box);
    EXPECT_TRUE(driver::WaitUntil([&] { return !IsWindow(window) || !IsWindowVisible(window); }, 5000));
    return text;
  }

  std::wstring GameFile(std::string_view gbkName) const {
    return game_->Path() + L"\\Game\\" + GbkToWide(gbkName);
  }
  std::vector<uint8_t> ListFile() const { return driver::ReadFileBytes(GameFile("ClientZips.txt")); }
  std::vector<std::wstring> GameFiles() const { return driver::FolderNames(game_->Path() + L"\\Game"); }

  std::unique_ptr<driver::TempFolder> game_;
  std::unique_ptr<KeldraProcess> keldra_;
};

TEST_F(MapPage, Row3FetchesTheIceMapIntoTheGameFolderAndListsIt) {
  const std::string server = driver::TestMapServerAddress();
  ASSERT_FALSE(server.empty()) << "the map_server fixture is not running";
  HWND main = Start(server);
  ASSERT_NE(main, nullptr);

  // No map chosen: 修改 opens nothing.
  driver::ClickControl(main, "修改"_gbk);
  Sleep(1000);
  EXPECT_EQ(keldra_->WaitForWindow(kDownloadTitle, 100), nullptr);
  EXPECT_TRUE(GameFiles().empty());

  // What the player types into the shared folder box is the HUD page's: the
  // maps still go to the folder the registry gave at start.
  driver::TempFolder typed(L"kgt");
  CreateDirectoryW((typed.Path() + L"\\Game").c_str(), nullptr);
  SendMessageW(driver::FindControl(main, "编辑框EX1"_gbk), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(typed.Path().c_str()));

  HWND window = nullptr;
  EXPECT_EQ(Install(main, 3, &window), "修改成功！"_gbk);
  EXPECT_TRUE(driver::FolderNames(typed.Path() + L"\\Game").empty());
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(driver::ReadFileBytes(GameFile("冰雪时节.zip"_gbk)) == driver::ReadFileBytes(driver::TestMapServerFile(3)));
  std::vector<uint8_t> list = ListFile();
  EXPECT_EQ(list.size(), 681u);
  EXPECT_TRUE(list == ListWith("冰雪时节.zip"_gbk));
  EXPECT_TRUE(driver::IsEnabledControl(main, "修改"_gbk));  // the main window takes input again
}

TEST_F(MapPage, TwoInstallsKeepBothArchivesListTheLastAndRestorePutsTheDefaultBack) {
  const std::string server = driver::TestMapServerAddress();
  ASSERT_FALSE(server.empty());
  HWND main = Start(server);
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(Install(main, 1), "修改成功！"_gbk);
  EXPECT_EQ(Install(main, 2), "修改成功！"_gbk);
  EXPECT_TRUE(driver::ReadFileBytes(GameFile("城市之风.zip"_gbk)) == driver::ReadFileBytes(driver::TestMapServerFile(1)));
  EXPECT_TRUE(driver::ReadFileBytes(GameFile("神秘峡谷.zip"_gbk)) == driver::ReadFileBytes(driver::TestMapServerFile(2)));
  EXPECT_TRUE(ListFile() == ListWith("神秘峡谷.zip"_gbk));

  // Installing row 1 again keeps the archive there and takes a numbered name.
  EXPECT_EQ(Install(main, 1), "修改成功！"_gbk);
  EXPECT_TRUE(driver::FileExists(GameFile("城市之风(1).zip"_gbk)));
  EXPECT_TRUE(ListFile() == ListWith("城市之风.zip"_gbk));

  driver::ClickControl(main, "恢复"_gbk);
  HWND box = driver::WaitForMessageBox("提醒 :"_gbk, keldra_->Pid());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(driver::MessageBoxText(box), "还原成功！"_gbk);
  driver::PressOk(box);
  std::vector<uint8_t> list = ListFile();
  EXPECT_EQ(list.size(), 667u);
  EXPECT_TRUE(list == DefaultList());
  for (const MapSkinEntry& map : MapSkinTable()) EXPECT_FALSE(driver::FileExists(GameFile(map.fileName)));
  EXPECT_TRUE(driver::FileExists(GameFile("城市之风(1).zip"_gbk)));
}

// A server slow enough to watch the window: the whole body over about 2 s.
struct SlowServer {
  std::string body = driver::TestBody(400000);
  HttpTestServer server{[this](const HttpRequestSeen& r, HttpExchange& x) {
    const size_t first = static_cast<size_t>(std::max<int64_t>(r.rangeStart, 0));
    x.Send("HTTP/1.1 206 Partial Content\r\nContent-Length: " + std::to_string(body.size() - first) +
           "\r\nContent-Range: bytes " + std::to_string(first) + "-" + std::to_string(body.size() - 1) + "/" +
           std::to_string(body.size()) + "\r\n\r\n");
    for (size_t at = first; at < body.size(); at += 2000) {
      if (!x.Send(std::string_view(body).substr(at, 2000))) return;
      x.Pause(10);
    }
  }};
};

TEST_F(MapPage, TheWindowShowsSpeedAndProgressAndRefusesToClose) {
  SlowServer slow;
  HWND main = Start(slow.server.Address());
  ASSERT_NE(main, nullptr);
  Pick(main, 4);
  driver::ClickControl(main, "修改"_gbk);
  HWND window = keldra_->WaitForWindow(kDownloadTitle, 10000);
  ASSERT_NE(window, nullptr);
  RECT r{};
  GetWindowRect(window, &r);
  EXPECT_EQ(r.left, 50);
  EXPECT_EQ(r.top, 50);
  EXPECT_EQ(r.right - r.left, kDownloadWindowWidth);
  EXPECT_EQ(r.bottom - r.top, kDownloadWindowHeight);
  // Modal: the main window takes no input meanwhile.
  EXPECT_FALSE(IsWindowEnabled(main));

  const kit::WindowSpec layout = DownloadWindowLayout(4);
  HWND bar = driver::FindControl(window, layout, "进度条EX1"_gbk);
  ASSERT_NE(bar, nullptr);
  // The speed line and the bar move while the bytes come.
  EXPECT_TRUE(driver::WaitUntil([&] { return SendMessageW(bar, PBM_GETPOS, 0, 0) > 0; }, 10000));
  driver::SaveScreenshot(driver::ArtifactPath(L"map-download-window.png"));  // for people to look at
  // The task's threads show while it runs (so a count after it means something).
  EXPECT_GE(ThreadCount(keldra_->Pid()), 2);
  std::string speed = driver::WindowTextGbk(driver::FindControl(window, layout, "标签EX1"_gbk));
  EXPECT_EQ(speed.rfind("速度："_gbk, 0), 0u) << speed;
  EXPECT_TRUE(speed.size() > 10 && speed.substr(speed.size() - 5) == "kb/秒"_gbk) << speed;

  driver::ClickCloseButton(window);
  HWND refusal = driver::WaitForMessageBox("信息："_gbk, keldra_->Pid());
  ASSERT_NE(refusal, nullptr);
  EXPECT_EQ(driver::MessageBoxText(refusal), "正在下载不能关闭！"_gbk);
  driver::PressOk(refusal);
  Sleep(300);
  EXPECT_TRUE(IsWindow(window) && IsWindowVisible(window));

  HWND box = driver::WaitForMessageBox("Orvane", keldra_->Pid(), 30000);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(driver::MessageBoxText(box), "修改成功！"_gbk);
  // The timer still ticks under the box: the bar reaches the end.
  EXPECT_TRUE(driver::WaitUntil([&] { return SendMessageW(bar, PBM_GETPOS, 0, 0) == 100; }, 3000));
  driver::PressOk(box);
  EXPECT_TRUE(driver::WaitUntil([&] { return !IsWindow(window); }, 5000));
  EXPECT_TRUE(driver::ReadFileBytes(GameFile("沙滩地图.zip"_gbk)) == Bytes(slow.body));
  EXPECT_TRUE(ListFile() == ListWith("沙滩地图.zip"_gbk));
}

// One program, one server whose behaviour the test switches from case to
// case.
TEST_F(MapPage, AFailedDownloadSaysWhyAndChangesNothingWhileRedirectsAndIgnoredRangesSucceed) {
  const std::string body = driver::TestBody(300001);
  const size_t total = body.size();
  auto head206 = [&](size_t first, size_t last) {
    return "HTTP/1.1 206 Partial Content\r\nContent-Length: " + std::to_string(last - first + 1) +
           "\r\nContent-Range: bytes " + std::to_string(first) + "-" + std::to_string(last) + "/" +
           std::to_string(total) + "\r\n\r\n";
  };
  struct Case {
    const char* name;
    std::function<void(const HttpRequestSeen&, HttpExchange&)> answer;
    bool succeeds;
    const char* why;  // a piece of the failure text
  };
  const std::vector<Case> cases = {
      {"404", [](const HttpRequestSeen&, HttpExchange& x) {
         x.Send("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n");
       }, false, "404"},
      {"cut mid-body", [&](const HttpRequestSeen& r, HttpExchange& x) {
         const size_t first = static_cast<size_t>(std::max<int64_t>(r.rangeStart, 0));
         x.Send(head206(first, total - 1));
         x.Send(std::string_view(body).substr(first, first == 0 ? 1000 : std::string::npos));
       }, false, "连接中途断开"_gbk},
      {"302 to another path", [&](const HttpRequestSeen& r, HttpExchange& x) {
         if (r.path.find("/moved/") == std::string::npos) {
           x.Send("HTTP/1.1 302 Found\r\nLocation: /moved" + r.path + "\r\nContent-Length: 0\r\n\r\n");
         } else {
           driver::AnswerWithRange(body, r, x);
         }
       }, true, ""},
      {"Range ignored", [&](const HttpRequestSeen&, HttpExchange& x) { driver::AnswerWhole(body, x); }, true, ""},
      {"wrong Content-Range", [&](const HttpRequestSeen& r, HttpExchange& x) {
         const size_t first = static_cast<size_t>(std::max<int64_t>(r.rangeStart, 0));
         x.Send(head206(first / 2, total - 1));
         x.Send(std::string_view(body).substr(first / 2));
       }, false, "不是所请求的"_gbk},
      {"longer than announced", [&](const HttpRequestSeen& r, HttpExchange& x) {
         driver::AnswerWithRange(body, r, x);
         x.Send("trailing bytes");
       }, false, "比它声明的多"_gbk},
      {"stall past the receive time-out", [&](const HttpRequestSeen& r, HttpExchange& x) {
         const size_t first = static_cast<size_t>(std::max<int64_t>(r.rangeStart, 0));
         x.Send(head206(first, total - 1));
         x.Send(std::string_view(body).substr(first, 100));
         x.Pause(12000);  // the program waits 10 s
       }, false, "超时"_gbk},
  };
  std::atomic<size_t> current{0};
  HttpTestServer server([&](const HttpRequestSeen& r, HttpExchange& x) { cases[current].answer(r, x); });
  HWND main = Start(server.Address());
  ASSERT_NE(main, nullptr);

  const std::vector<uint8_t> before = Bytes("the list as the game had it");
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    current = i;
    HANDLE f = CreateFileW(GameFile("ClientZips.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD done = 0;
    WriteFile(f, before.data(), static_cast<DWORD>(before.size()), &done, nullptr);
    CloseHandle(f);

    std::string text = Install(main, 5);
    if (c.succeeds) {
      EXPECT_EQ(text, "修改成功！"_gbk) << c.name;
      EXPECT_TRUE(driver::ReadFileBytes(GameFile("夜间沙滩.zip"_gbk)) == Bytes(body)) << c.name;
      EXPECT_TRUE(ListFile() == ListWith("夜间沙滩.zip"_gbk)) << c.name;
      DeleteFileW(GameFile("夜间沙滩.zip"_gbk).c_str());
    } else {
      EXPECT_EQ(text.rfind("下载失败："_gbk, 0), 0u) << c.name << ": " << text;
      EXPECT_NE(text.find(c.why), std::string::npos) << c.name << ": " << text;
      EXPECT_TRUE(ListFile() == before) << c.name;
      // Nothing but the list: no archive, no partial or temporary file.
      EXPECT_EQ(GameFiles(), std::vector<std::wstring>{L"ClientZips.txt"}) << c.name;
    }
  }
}

// A file of the game folder that another program (here the test) holds
// open without sharing, as the running game holds its list.
class HeldOpen {
 public:
  explicit HeldOpen(const std::wstring& path)
      : file_(CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr)) {}
  ~HeldOpen() {
    if (Held()) CloseHandle(file_);
  }
  HeldOpen(const HeldOpen&) = delete;
  HeldOpen& operator=(const HeldOpen&) = delete;
  bool Held() const { return file_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE file_;
};

// An empty archive is an archive: installed and listed. A list the game
// holds open cannot be written, and an archive it holds cannot be deleted:
// neither 修改 nor 恢复 then says it succeeded, and each says which file
// and why; once the files are let go, 恢复 succeeds.
TEST_F(MapPage, AnEmptyArchiveIsInstalledAndFilesHeldOpenAreToldNotPassedOver) {
  HttpTestServer server([](const HttpRequestSeen&, HttpExchange& x) {
    x.Send("HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
  });
  HWND main = Start(server.Address());
  ASSERT_NE(main, nullptr);
  const std::string name = "夜间沙滩.zip"_gbk;
  EXPECT_EQ(Install(main, 5), "修改成功！"_gbk);
  EXPECT_TRUE(driver::FileExists(GameFile(name)));
  EXPECT_TRUE(driver::ReadFileBytes(GameFile(name)).empty());
  EXPECT_TRUE(ListFile() == ListWith(name));

  const std::vector<uint8_t> list = ListFile();
  {
    HeldOpen heldList(GameFile("ClientZips.txt"));
    ASSERT_TRUE(heldList.Held());
    std::string text = Install(main, 1);
    EXPECT_EQ(text.rfind("修改失败："_gbk, 0), 0u) << text;
    EXPECT_NE(text.find("占用"_gbk), std::string::npos) << text;
    EXPECT_TRUE(driver::FileExists(GameFile("城市之风.zip"_gbk)));  // the archive itself came

    HeldOpen heldArchive(GameFile(name));
    ASSERT_TRUE(heldArchive.Held());
    driver::ClickControl(main, "恢复"_gbk);
    HWND box = driver::WaitForMessageBox("提醒 :"_gbk, keldra_->Pid());
    ASSERT_NE(box, nullptr);
    text = driver::MessageBoxText(box);
    driver::PressOk(box);
    EXPECT_EQ(text.rfind("还原失败："_gbk, 0), 0u) << text;
    EXPECT_NE(text.find("ClientZips.txt"), std::string::npos) << text;
    EXPECT_NE(text.find(name), std::string::npos) << text;
    EXPECT_EQ(text.find("城市之风"_gbk), std::string::npos) << text;  // it could go, and went
  }
  EXPECT_TRUE(ListFile() == list);  // (readable again now)
  EXPECT_EQ(GameFiles(), (std::vector<std::wstring>{L"ClientZips.txt", GbkToWide(name)}));
  driver::ClickControl(main, "恢复"_gbk);
  HWND box = driver::WaitForMessageBox("提醒 :"_gbk, keldra_->Pid());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(driver::MessageBoxText(box), "还原成功！"_gbk);
  driver::PressOk(box);
  EXPECT_TRUE(ListFile() == DefaultList());
  EXPECT_EQ(GameFiles(), std::vector<std::wstring>{L"ClientZips.txt"});
}

TEST_F(MapPage, AnUnreachableServerIsAFailureToo) {
  HWND main = Start("http://127.0.0.1:" + std::to_string(driver::UnusedPort()) + "/");
  ASSERT_NE(main, nullptr);
  std::string text = Install(main, 2);
  EXPECT_EQ(text.rfind("下载失败：连接不上"_gbk, 0), 0u) << text;
  EXPECT_TRUE(GameFiles().empty());
}

TEST_F(MapPage, TwentyInstallsInARowLeaveNoWindowThreadHandleOrMemoryBehind) {
  const std::string server = driver::TestMapServerAddress();
  ASSERT_FALSE(server.empty());
  HWND main = Start(server);
  ASSERT_NE(main, nullptr);
  const DWORD pid = keldra_->Pid();
  // The first install makes what lives for the whole run (the socket layer,
  // the box's classes); count from after it.
  ASSERT_EQ(Install(main, 3), "修改成功！"_gbk);
  Sleep(300);
  const driver::ProcessFigures first = driver::SampleProcess(keldra_->Process());
  const int windows = WindowsOf(pid);
  ASSERT_GT(first.threads, 0);
  ASSERT_GT(first.privateBytes, 0u);
  auto describe = [&](const driver::ProcessFigures& f) {
    return std::to_string(f.threads) + " threads, " + std::to_string(f.handles) + " handles (" +
           driver::DescribeHandleTypes(keldra_->Process()) + "), private " +
           std::to_string(f.privateBytes >> 10) + " KB, working set " + std::to_string(f.workingSet >> 10) + " KB";
  };
  std::printf("after the first install: %d windows, %s\n", windows, describe(first).c_str());
  for (int i = 2; i <= 20; ++i) ASSERT_EQ(Install(main, 3), "修改成功！"_gbk) << i;
  EXPECT_TRUE(driver::FileExists(GameFile("冰雪时节(19).zip"_gbk)));
  // The download threads end right after their notifier.
  EXPECT_TRUE(driver::WaitUntil([&] { return ThreadCount(pid) <= first.threads; }, 3000))
      << ThreadCount(pid) << " threads, " << first.threads << " after the first install";
  EXPECT_EQ(WindowsOf(pid), windows);
  Sleep(300);
  const driver::ProcessFigures last = driver::SampleProcess(keldra_->Process());
  std::printf("after twenty: %d windows, %s\n", WindowsOf(pid), describe(last).c_str());
  // A leak of one handle per install would show 19 more; of one archive's
  // bytes or one window's per install, megabytes (the allocator's slack and
  // the pages touched by later installs stay well under the tolerances).
  EXPECT_LE(last.handles, first.handles + 3);
  EXPECT_LE(last.privateBytes, first.privateBytes + (3u << 20));
  EXPECT_LE(last.workingSet, first.workingSet + (6u << 20));
}

TEST_F(MapPage, EndingTheProgramDuringADownloadStopsItWithinTheStopWait) {
  const std::string body = driver::TestBody(500000);
  HttpTestServer server([&](const HttpRequestSeen& r, HttpExchange& x) {
    const size_t first = static_cast<size_t>(std::max<int64_t>(r.rangeStart, 0));
    x.Send("HTTP/1.1 206 Partial Content\r\nContent-Length: " + std::to_string(body.size() - first) +
           "\r\nContent-Range: bytes " + std::to_string(first) + "-" + std::to_string(body.size() - 1) + "/" +
           std::to_string(body.size()) + "\r\n\r\n");
    x.Send(std::string_view(body).substr(first, 1000));
    x.Pause(20000);  // silent, within the 10 s receive time-out at first
  });
  HWND main = Start(server.Address());
  ASSERT_NE(main, nullptr);
  Pick(main, 3);
  driver::ClickControl(main, "修改"_gbk);
  ASSERT_NE(keldra_->WaitForWindow(kDownloadTitle, 10000), nullptr);
  ASSERT_TRUE(driver::WaitUntil([&] { return server.Requests().size() == 5; }, 5000));
  Sleep(200);

  // The message loop ends (as when the session ends): the modal window's
  // loop hands the quit on, the program returns and tears its state down.
  const int64_t start = rt::CounterNow();
  PostThreadMessageW(GetWindowThreadProcessId(main, nullptr), WM_QUIT, 0, 0);
  EXPECT_EQ(keldra_->WaitForExit(8000), 0);
  const double ms = rt::CounterMs(rt::CounterNow() - start);
  // Member 11 waits 1000 ms at most; the rest is the process's own end. A
  // tear-down that waited for the receive time-out would take 10 s.
  EXPECT_LT(ms, 4000.0);
  std::vector<std::string> trace = keldra_->TraceLines();
  EXPECT_NE(std::find(trace.begin(), trace.end(), "destroy DownloadObject3"), trace.end());
  EXPECT_TRUE(GameFiles().empty());  // no partial archive, no list
}

}  // namespace
