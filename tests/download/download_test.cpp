// The download component against real servers: the nginx the test run
// started (GBK names, ranges answered with 206) and a misbehaving server of
// the test's own. Every task is watched through its notifier.
#include "platform/download/download.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "platform/download/download_plan.h"
#include "platform/download/http_request.h"
#include "platform/gbk.h"
#include "skins/download_records.h"
#include "tests/support/http_test_server.h"
#include "tests/support/keldra_driver.h"
#include "tests/support/map_server.h"
#include "platform/gbk_literal.h"

namespace {

using driver::HttpExchange;
using driver::HttpRequestSeen;
using driver::HttpTestServer;

struct Note {
  int32_t code, connection, value, extra;
};

// What the notifier saw. One task at a time per test, so one recorder.
struct Recorder {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<Note> notes;
  int32_t answerToExists = 0;
  bool holdEnd = false;  // DownloadEnded waits until released
  bool released = false;

  void Reset() {
    std::lock_guard lock(mutex);
    notes.clear();
    answerToExists = 0;
    holdEnd = false;
    released = false;
  }
  std::vector<Note> Notes() {
    std::lock_guard lock(mutex);
    return notes;
  }
  std::vector<Note> Of(int32_t code) {
    std::vector<Note> out;
    for (const Note& n : Notes())
      if (n.code == code) out.push_back(n);
    return out;
  }
  bool WaitEnded(int timeoutMs) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
      return std::any_of(notes.begin(), notes.end(), [](const Note& n) { return n.code == DownloadEnded; });
    });
  }
  void Release() {
    std::lock_guard lock(mutex);
    released = true;
    changed.notify_all();
  }
} recorder;

int32_t Notify(int32_t code, int32_t connection, int32_t value, int32_t extra, int32_t task) {
  std::unique_lock lock(recorder.mutex);
  recorder.notes.push_back({code, connection, value, extra});
  recorder.changed.notify_all();
  if (code == DownloadEnded && recorder.holdEnd) recorder.changed.wait(lock, [] { return recorder.released; });
  return code == DownloadTargetExists ? recorder.answerToExists : 0;
}

std::string Gbk(const std::wstring& w) { return WideToGbk(w); }

bool WriteTestFile(const std::wstring& path, std::string_view bytes) {
  HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return false;
  DWORD done = 0;
  bool ok = WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr) && done == bytes.size();
  CloseHandle(f);
  return ok;
}

class Download : public ::testing::Test {
 protected:
  void SetUp() override { recorder.Reset(); }

  // A task as the map page makes it.
  DownloadParams Params(const std::string& address, const std::string& gbkName) {
    DownloadParams p{};
    SetMapDownload(p, address, Gbk(folder_.Path()) + "\\" + gbkName, Notify);
    return p;
  }
  // Runs the task to its end; the DownloadEnded note.
  Note Run(const DownloadParams& p, int timeoutMs = 30000) {
    EXPECT_TRUE(AddDownloadTask(object_, p));
    EXPECT_TRUE(recorder.WaitEnded(timeoutMs));
    // The task frees the object right after its notifier has returned.
    EXPECT_TRUE(driver::WaitUntil([&] { return GetDownloadedBytes(object_) == 0; }, 2000));
    auto ended = recorder.Of(DownloadEnded);
    EXPECT_EQ(ended.size(), 1u);
    return ended.empty() ? Note{} : ended.front();
  }
  std::wstring Local(const std::string& gbkName) const { return folder_.Path() + L"\\" + GbkToWide(gbkName); }
  std::vector<std::wstring> FilesLeft() const { return driver::FolderNames(folder_.Path()); }
  static std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

  driver::TempFolder folder_;
  DownloadObject object_;
};

// --- the real nginx -----------------------------------------------------------

const char* const kMapNames[] = {"城市之风.zip"_gbk, "神秘峡谷.zip"_gbk, "冰雪时节.zip"_gbk, "沙滩地图.zip"_gbk, "夜间沙滩.zip"_gbk};

int CountLines(const std::wstring& path, const std::string& needle) {
  std::vector<uint8_t> bytes = driver::ReadFileBytes(path);
  std::string text(bytes.begin(), bytes.end());
  int n = 0;
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
  return n;
}

TEST_F(Download, FromNginxEachMapArrivesByteForByteInFiveRangedParts) {
  const std::string server = driver::TestMapServerAddress();
  ASSERT_FALSE(server.empty()) << "the map_server fixture is not running";
  const std::wstring accessLog = driver::WinePath(KELDRA_MAP_SERVER_DIR "/access.log");
  for (int k = 1; k <= 5; ++k) {
    recorder.Reset();
    const std::string name = kMapNames[k - 1];
    const std::vector<uint8_t> served = driver::ReadFileBytes(driver::TestMapServerFile(k));
    ASSERT_GT(served.size(), 1000000u);
    // nginx logs each request line; a query of this round's own tells its
    // lines from those of tests running beside it (nginx serves the file
    // whatever the query).
    const std::string query = "?round=" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(GetTickCount64()) + "-" + std::to_string(k);
    Note end = Run(Params(server + name + query, name));
    EXPECT_EQ(end.extra, kDownloadComplete) << k;
    EXPECT_EQ(end.value, static_cast<int32_t>(served.size())) << k;
    auto sizes = recorder.Of(DownloadSizeKnown);
    ASSERT_EQ(sizes.size(), 1u) << k;
    EXPECT_EQ(sizes[0].value, static_cast<int32_t>(served.size()));
    EXPECT_TRUE(driver::ReadFileBytes(Local(name)) == served) << k;
    // Five connections, each answered with its part.
    EXPECT_TRUE(driver::WaitUntil([&] { return CountLines(accessLog, query + " HTTP/1.1\" 206 ") == 5; }, 2000))
        << CountLines(accessLog, query + " HTTP/1.1\" 206 ");
  }
}

TEST_F(Download, AnExistingFileIsKeptAndTheDownloadTakesTheNextNumberedName) {
  const std::string server = driver::TestMapServerAddress();
  ASSERT_FALSE(server.empty());
  const std::vector<uint8_t> served = driver::ReadFileBytes(driver::TestMapServerFile(1));
  const std::string name = "城市之风.zip"_gbk;
  ASSERT_TRUE(WriteTestFile(Local(name), "old archive"));

  for (int n = 1; n <= 2; ++n) {
    recorder.Reset();
    Note end = Run(Params(server + name, name));
    EXPECT_EQ(end.extra, kDownloadComplete);
    auto exists = recorder.Of(DownloadTargetExists);
    ASSERT_EQ(exists.size(), 1u);
    EXPECT_EQ(exists[0].value, 11);  // the size of what is there
    EXPECT_TRUE(driver::ReadFileBytes(Local("城市之风("_gbk + std::to_string(n) + ").zip")) == served) << n;
  }
  EXPECT_TRUE(driver::ReadFileBytes(Local(name)) == Bytes("old archive"));

  // Any other answer overwrites the file.
  recorder.Reset();
  recorder.answerToExists = 1;
  EXPECT_EQ(Run(Params(server + name, name)).extra, kDownloadComplete);
  EXPECT_TRUE(driver::ReadFileBytes(Local(name)) == served);
  EXPECT_FALSE(driver::FileExists(Local("城市之风(3).zip"_gbk)));
}

// --- the exact requests --------------------------------------------------------

TEST_F(Download, EachConnectionAsksForItsOwnPartWithTheListedHeaderLines) {
  const std::string body = driver::TestBody(100003);
  HttpTestServer server([&](const HttpRequestSeen& r, HttpExchange& x) { driver::AnswerWithRange(body, r, x); });
  const std::string path = "冰 雪.zip"_gbk;
  Note end = Run(Params(server.Address() + path, "冰雪.zip"_gbk));
  EXPECT_EQ(end.extra, kDownloadComplete);
  EXPECT_TRUE(driver::ReadFileBytes(Local("冰雪.zip"_gbk)) == Bytes(body));

  std::vector<HttpRequestSeen> requests = server.Requests();
  ASSERT_EQ(requests.size(), 5u);
  std::vector<int64_t> starts;
  auto url = http::ParseUrl(server.Address() + path);
  ASSERT_TRUE(url);
  for (const HttpRequestSeen& r : requests) {
    starts.push_back(r.rangeStart);
    EXPECT_EQ(r.head, http::BuildGetRequest(*url, r.rangeStart));
    EXPECT_EQ(r.path, "/冰%20雪.zip"_gbk);
  }
  std::sort(starts.begin(), starts.end());
  std::vector<int64_t> expected;
  for (const download::Part& p : download::SplitIntoParts(100003, 5)) expected.push_back(p.first);
  EXPECT_EQ(starts, expected);
}

// --- servers that misbehave ------------------------------------------------------

struct Fault {
  const char* name;
  HttpTestServer::Answer answer;
  int32_t outcome;
  int32_t receiveTimeoutMs = 10000;
};

std::string Head206(int64_t first, int64_t last, int64_t total) {
  return "HTTP/1.1 206 Partial Content\r\nContent-Length: " + std::to_string(last - first + 1) +
         "\r\nContent-Range: bytes " + std::to_string(first) + "-" + std::to_string(last) + "/" +
         std::to_string(total) + "\r\n\r\n";
}

TEST_F(Download, EveryFaultEndsTheTaskWithItsReasonAndLeavesNoFile) {
  const std::string body = driver::TestBody(60000);
  const size_t total = body.size();
  const std::vector<Fault> faults = {
      {"404", [](const HttpRequestSeen&, HttpExchange& x) {
         x.Send("HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found");
       }, 404},
      {"500 on a later part", [&](const HttpRequestSeen& r, HttpExchange& x) {
         if (r.rangeStart > 0) x.Send("HTTP/1.1 500 Oops\r\nContent-Length: 0\r\n\r\n");
         else driver::AnswerWithRange(body, r, x);
       }, 500},
      {"cut mid-body, one stream", [&](const HttpRequestSeen&, HttpExchange& x) {
         x.Send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(total) + "\r\n\r\n");
         x.Send(std::string_view(body).substr(0, total / 2));
       }, kDownloadCutShort},
      {"a middle part cut", [&](const HttpRequestSeen& r, HttpExchange& x) {
         const size_t first = static_cast<size_t>(std::max<int64_t>(r.rangeStart, 0));
         x.Send(Head206(first, total - 1, total));
         x.Send(std::string_view(body).substr(first, first == 24000 ? 100 : std::string::npos));
       }, kDownloadCutShort},
      {"Content-Range of another part", [&](const HttpRequestSeen& r, HttpExchange& x) {
         const size_t first = static_cast<size_t>(std::max<int64_t>(r.rangeStart, 0));
         const size_t shown = first == 0 ? 0 : first + 1;  // later parts: one byte off
         x.Send(Head206(shown, total - 1, total));
         x.Send(std::string_view(body).substr(shown));
       }, kDownloadBadRange},
      {"Content-Range that stops short", [&](const HttpRequestSeen&, HttpExchange& x) {
         x.Send(Head206(0, 999, total));
         x.Send(std::string_view(body).substr(0, 1000));
       }, kDownloadBadRange},
      {"206 without Content-Range", [&](const HttpRequestSeen&, HttpExchange& x) {
         x.Send("HTTP/1.1 206 Partial Content\r\nContent-Length: " + std::to_string(total) + "\r\n\r\n");
         x.Send(body);
       }, kDownloadBadRange},
      // The program's 10 s would only make the test slow.
      {"stall past the receive time-out", [&](const HttpRequestSeen& r, HttpExchange& x) {
         const size_t first = static_cast<size_t>(std::max<int64_t>(r.rangeStart, 0));
         x.Send(Head206(first, total - 1, total));
         x.Send(std::string_view(body).substr(first, 500));
         x.Pause(5000);
       }, kDownloadTimedOut, 600},
      {"longer than announced, one stream", [&](const HttpRequestSeen&, HttpExchange& x) {
         x.Send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(total) + "\r\n\r\n");
         x.Send(body + "0123456789");
       }, kDownloadTooLong},
      {"longer than announced, in parts", [&](const HttpRequestSeen& r, HttpExchange& x) {
         const size_t first = static_cast<size_t>(std::max<int64_t>(r.rangeStart, 0));
         x.Send(Head206(first, total - 1, total));
         x.Send(std::string_view(body).substr(first));
         x.Send("0123456789");
       }, kDownloadTooLong},
      {"no HTTP at all", [](const HttpRequestSeen&, HttpExchange& x) { x.Send("SSH-2.0-Nope\r\n\r\n"); },
       kDownloadBadResponse},
      {"closed without an answer", [](const HttpRequestSeen&, HttpExchange&) {}, kDownloadCutShort},
      {"redirect loop", [](const HttpRequestSeen&, HttpExchange& x) {
         x.Send("HTTP/1.1 302 Found\r\nLocation: /again.zip\r\nContent-Length: 0\r\n\r\n");
       }, kDownloadTooManyRedirects},
      {"redirect to https", [](const HttpRequestSeen&, HttpExchange& x) {
         x.Send("HTTP/1.1 301 Moved\r\nLocation: https://127.0.0.1/x.zip\r\nContent-Length: 0\r\n\r\n");
       }, kDownloadBadResponse},
  };
  for (const Fault& fault : faults) {
    recorder.Reset();
    HttpTestServer server(fault.answer);
    DownloadParams p = Params(server.Address() + "map.zip", "map.zip");
    p.receiveTimeoutMs = fault.receiveTimeoutMs;
    Note end = Run(p);
    EXPECT_EQ(end.extra, fault.outcome) << fault.name;
    EXPECT_TRUE(FilesLeft().empty()) << fault.name;
  }

  recorder.Reset();
  DownloadParams unreachable = Params("http://127.0.0.1:" + std::to_string(driver::UnusedPort()) + "/map.zip", "map.zip");
  EXPECT_EQ(Run(unreachable).extra, kDownloadUnreachable);
  EXPECT_TRUE(FilesLeft().empty());
  recorder.Reset();
  EXPECT_EQ(Run(Params("ftp://127.0.0.1/map.zip", "map.zip")).extra, kDownloadBadAddress);
}

// Bounds the test can reach quickly; the program keeps download_params.h's.
class TestLimits {
 public:
  explicit TestLimits(const download::Limits& limits) { download::SetLimitsForTests(limits); }
  ~TestLimits() { download::SetLimitsForTests({}); }
  TestLimits(const TestLimits&) = delete;
  TestLimits& operator=(const TestLimits&) = delete;
};

std::string Chunk(std::string_view bytes) {
  char size[32];
  snprintf(size, sizeof size, "%zx\r\n", bytes.size());
  return size + std::string(bytes) + "\r\n";
}

// A server that will not stop, or will not let go: each ends within its
// bound, as a failure of its own kind or, where every byte came, a success.
// Whatever happens, nothing but the whole file is left.
TEST_F(Download, EndlessHugeTricklingOrLingeringServersEndWithinTheirBounds) {
  const std::string body = driver::TestBody(60000);
  const size_t total = body.size();
  const std::string block = driver::TestBody(64 * 1024);
  constexpr int64_t kHugeTotal = 999999999999999999;  // 10^18 - 1, the largest the head parser reads
  download::Limits small;
  small.maxFileBytes = 1 << 20;
  small.progressWindowMs = 1500;
  small.progressMinBytes = 4096;
  struct Case {
    const char* name;
    HttpTestServer::Answer answer;
    int32_t outcome;
    download::Limits limits;
    int withinMs;          // well inside what the fault would take without the bound
    std::string expected = {};  // the file's bytes, for a success
  };
  // A trickle: one byte per connection now and then, each within the
  // receive time-out, for far longer than the progress window.
  auto trickle = [](HttpExchange& x) {
    for (int i = 0; i < 200 && x.Send("x"); ++i) x.Pause(300);
  };
  const std::vector<Case> cases = {
      {"endless chunked body", [&](const HttpRequestSeen&, HttpExchange& x) {
         x.Send("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n");
         for (int i = 0; i < 100000 && x.Send(Chunk(block)); ++i) {
         }
       }, kDownloadTooLarge, small, 10000},
      {"endless body ended by close", [&](const HttpRequestSeen&, HttpExchange& x) {
         x.Send("HTTP/1.0 200 OK\r\n\r\n");
         for (int i = 0; i < 100000 && x.Send(block); ++i) {
         }
       }, kDownloadTooLarge, small, 10000},
      // The program's own bound refuses these before a byte is written.
      {"a 206 announcing 10^18 - 1 bytes", [&](const HttpRequestSeen& r, HttpExchange& x) {
         const size_t first = static_cast<size_t>(std::max<int64_t>(r.rangeStart, 0));
         x.Send(Head206(first, kHugeTotal - 1, kHugeTotal));
         x.Send(block);
         x.Pause(20000);
       }, kDownloadTooLarge, {}, 5000},
      {"a Content-Length of 10^18 - 1", [&](const HttpRequestSeen&, HttpExchange& x) {
         x.Send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(kHugeTotal) + "\r\n\r\n");
         x.Send(block);
         x.Pause(20000);
       }, kDownloadTooLarge, {}, 5000},
      {"one byte above the bound", [&](const HttpRequestSeen& r, HttpExchange& x) {
         driver::AnswerWithRange(body, r, x);
       }, kDownloadTooLarge, {.maxFileBytes = static_cast<int64_t>(total) - 1}, 5000},
      {"exactly the bound", [&](const HttpRequestSeen& r, HttpExchange& x) {
         driver::AnswerWithRange(body, r, x);
       }, kDownloadComplete, {.maxFileBytes = static_cast<int64_t>(total)}, 5000, body},
      {"a trickle from the start", [&](const HttpRequestSeen& r, HttpExchange& x) {
         const size_t first = static_cast<size_t>(std::max<int64_t>(r.rangeStart, 0));
         x.Send(Head206(first, total - 1, total));
         trickle(x);
       }, kDownloadTooSlow, small, 8000},
      {"a trickle after a good start", [&](const HttpRequestSeen& r, HttpExchange& x) {
         const size_t first = static_cast<size_t>(std::max<int64_t>(r.rangeStart, 0));
         x.Send(Head206(first, total - 1, total));
         x.Send(std::string_view(body).substr(first, 5000));
         trickle(x);
       }, kDownloadTooSlow, small, 8000},
      {"a trickle of a head", [&](const HttpRequestSeen&, HttpExchange& x) {
         x.Send("HTTP/1.1 200 OK\r\n");
         for (int i = 0; i < 200 && x.Send("X-Slow: 1\r\n"); ++i) x.Pause(300);
       }, kDownloadTooSlow, small, 8000},
      // Done when the bytes are in: the receive time-out (10 s) is not waited.
      {"connections kept open after their parts", [&](const HttpRequestSeen& r, HttpExchange& x) {
         const size_t first = static_cast<size_t>(std::max<int64_t>(r.rangeStart, 0));
         x.Send(Head206(first, total - 1, total));
         x.Send(std::string_view(body).substr(first));
         x.Pause(30000);
       }, kDownloadComplete, {}, 5000, body},
      {"one stream kept open after its body", [&](const HttpRequestSeen&, HttpExchange& x) {
         x.Send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(total) + "\r\n\r\n" + body);
         x.Pause(30000);
       }, kDownloadComplete, {}, 5000, body},
      // An empty archive is an archive.
      {"a 0-byte archive", [&](const HttpRequestSeen&, HttpExchange& x) {
         x.Send("HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
       }, kDownloadComplete, {}, 5000, ""},
      {"a 0-byte archive, connection kept open", [&](const HttpRequestSeen&, HttpExchange& x) {
         x.Send("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
         x.Pause(30000);
       }, kDownloadComplete, {}, 5000, ""},
      {"a 0-byte chunked archive", [&](const HttpRequestSeen&, HttpExchange& x) {
         x.Send("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n");
       }, kDownloadComplete, {}, 5000, ""},
  };
  for (const Case& c : cases) {
    recorder.Reset();
    TestLimits limits(c.limits);
    HttpTestServer server(c.answer);
    DownloadParams p = Params(server.Address() + "map.zip", "map.zip");
    // The trickles keep within the receive time-out (their bytes come every
    // 300 ms), so only the progress bound can end them; the lingering
    // servers keep the line open far beyond it.
    p.receiveTimeoutMs = c.outcome == kDownloadComplete ? 10000 : 3000;
    ASSERT_TRUE(AddDownloadTask(object_, p)) << c.name;
    const bool ended = recorder.WaitEnded(c.withinMs);
    EXPECT_TRUE(ended) << c.name << ": not over within " << c.withinMs << " ms";
    if (!ended) StopDownload(object_);
    ASSERT_TRUE(driver::WaitUntil(
        [&] { return GetDownloadedBytes(object_) == 0 && !recorder.Of(DownloadEnded).empty(); }, 5000))
        << c.name;
    const Note end = recorder.Of(DownloadEnded).front();
    EXPECT_EQ(end.extra, c.outcome) << c.name;
    if (c.outcome == kDownloadComplete) {
      EXPECT_EQ(end.value, static_cast<int32_t>(c.expected.size())) << c.name;
      auto sizes = recorder.Of(DownloadSizeKnown);
      EXPECT_TRUE(sizes.size() == 1 && sizes[0].value == static_cast<int32_t>(c.expected.size())) << c.name;
      EXPECT_EQ(FilesLeft(), std::vector<std::wstring>{L"map.zip"}) << c.name;
      EXPECT_TRUE(driver::FileExists(Local("map.zip")) && driver::ReadFileBytes(Local("map.zip")) == Bytes(c.expected))
          << c.name;
      DeleteFileW(Local("map.zip").c_str());
    } else {
      EXPECT_TRUE(FilesLeft().empty()) << c.name;
    }
    // The next case starts clean.
    for (const std::wstring& name : FilesLeft()) DeleteFileW((folder_.Path() + L"\\" + name).c_str());
  }
}

// While the bytes come, the map's own name is not there: only a temporary
// file of ours is. A file that takes the name meanwhile is kept, and the
// download goes to the next numbered name instead.
TEST_F(Download, TheFileTakesItsNameOnlyWhenWholeAndNeverOverAFileThatAppearedMeanwhile) {
  const std::string body = driver::TestBody(300000);
  std::atomic<bool> goOn{false};
  HttpTestServer server([&](const HttpRequestSeen& r, HttpExchange& x) {
    const size_t first = static_cast<size_t>(std::max<int64_t>(r.rangeStart, 0));
    x.Send(Head206(first, body.size() - 1, body.size()));
    x.Send(std::string_view(body).substr(first, 1000));
    for (int i = 0; i < 1000 && !goOn; ++i) x.Pause(10);
    x.Send(std::string_view(body).substr(first + 1000));
  });
  ASSERT_TRUE(AddDownloadTask(object_, Params(server.Address() + "map.zip", "map.zip")));
  ASSERT_TRUE(driver::WaitUntil([&] { return GetDownloadedBytes(object_) >= 5000; }, 5000));
  std::vector<std::wstring> during = FilesLeft();
  ASSERT_EQ(during.size(), 1u);
  EXPECT_TRUE(during[0].rfind(L"~kd", 0) == 0 && during[0].size() > 7 &&
              during[0].substr(during[0].size() - 4) == L".tmp")
      << WideToGbk(during[0]);
  ASSERT_TRUE(WriteTestFile(Local("map.zip"), "someone else's"));
  goOn = true;
  ASSERT_TRUE(recorder.WaitEnded(10000));
  EXPECT_EQ(recorder.Of(DownloadEnded).front().extra, kDownloadComplete);
  EXPECT_TRUE(driver::ReadFileBytes(Local("map.zip")) == Bytes("someone else's"));
  EXPECT_TRUE(driver::ReadFileBytes(Local("map(1).zip")) == Bytes(body));
  EXPECT_EQ(FilesLeft(), (std::vector<std::wstring>{L"map(1).zip", L"map.zip"}));
}

TEST_F(Download, RedirectsAndServersWithoutRangesStillGiveTheWholeFile) {
  const std::string body = driver::TestBody(70001);
  struct Case {
    const char* name;
    HttpTestServer::Answer answer;
    size_t requests;
  };
  const std::vector<Case> cases = {
      {"302 to another path", [&](const HttpRequestSeen& r, HttpExchange& x) {
         if (r.path == "/map.zip") x.Send("HTTP/1.1 302 Found\r\nLocation: /real/map.zip\r\nContent-Length: 0\r\n\r\n");
         else driver::AnswerWithRange(body, r, x);
       }, 6},
      // Answered once in one stream, not once per connection.
      {"Range ignored", [&](const HttpRequestSeen&, HttpExchange& x) { driver::AnswerWhole(body, x); }, 1},
      {"chunked, no length", [&](const HttpRequestSeen&, HttpExchange& x) {
         x.Send("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n");
         for (size_t at = 0; at < body.size(); at += 9000) {
           std::string piece = body.substr(at, 9000);
           char size[16];
           snprintf(size, sizeof size, "%zx\r\n", piece.size());
           x.Send(size + piece + "\r\n");
         }
         x.Send("0\r\n\r\n");
       }, 1},
      {"no length, ends at close", [&](const HttpRequestSeen&, HttpExchange& x) {
         x.Send("HTTP/1.0 200 OK\r\n\r\n" + body);
       }, 1},
  };
  for (const Case& c : cases) {
    recorder.Reset();
    HttpTestServer server(c.answer);
    Note end = Run(Params(server.Address() + "map.zip", "map.zip"));
    EXPECT_EQ(end.extra, kDownloadComplete) << c.name;
    EXPECT_EQ(end.value, static_cast<int32_t>(body.size())) << c.name;
    auto sizes = recorder.Of(DownloadSizeKnown);
    ASSERT_EQ(sizes.size(), 1u) << c.name;
    EXPECT_EQ(sizes[0].value, static_cast<int32_t>(body.size())) << c.name;
    EXPECT_TRUE(driver::ReadFileBytes(Local("map.zip")) == Bytes(body)) << c.name;
    EXPECT_EQ(server.Requests().size(), c.requests) << c.name;
    DeleteFileW(Local("map.zip").c_str());
  }
}

// --- counters, the end and the stop ------------------------------------------------

TEST_F(Download, CountersAddUpAndTheObjectIsFreeOnlyAfterTheNotifierReturned) {
  const std::string body = driver::TestBody(200000);
  HttpTestServer server([&](const HttpRequestSeen& r, HttpExchange& x) {
    // A slow server: the speed is read many times on the way.
    const size_t first = static_cast<size_t>(std::max<int64_t>(r.rangeStart, 0));
    x.Send(Head206(first, body.size() - 1, body.size()));
    for (size_t at = first; at < body.size(); at += 4000) {
      if (!x.Send(std::string_view(body).substr(at, 4000))) return;
      x.Pause(5);
    }
  });
  recorder.holdEnd = true;
  DownloadParams p = Params(server.Address() + "map.zip", "map.zip");
  EXPECT_EQ(GetDownloadSpeed(object_), 0);
  EXPECT_EQ(GetDownloadedBytes(object_), 0);
  ASSERT_TRUE(AddDownloadTask(object_, p));
  EXPECT_FALSE(AddDownloadTask(object_, p));  // one task at a time

  int64_t speedSum = 0, last = 0;
  bool grew = true;
  while (recorder.Of(DownloadEnded).empty()) {
    speedSum += GetDownloadSpeed(object_);
    int64_t done = GetDownloadedBytes(object_);
    grew = grew && done >= last;
    last = done;
    Sleep(10);
  }
  // The notifier holds the end: the task is still there, complete.
  speedSum += GetDownloadSpeed(object_);
  EXPECT_TRUE(grew);
  EXPECT_EQ(speedSum, static_cast<int64_t>(body.size()));
  EXPECT_EQ(GetDownloadedBytes(object_), static_cast<int64_t>(body.size()));
  EXPECT_FALSE(AddDownloadTask(object_, p));
  recorder.Release();
  EXPECT_TRUE(driver::WaitUntil([&] { return GetDownloadedBytes(object_) == 0; }, 2000));
  EXPECT_EQ(GetDownloadSpeed(object_), 0);
  EXPECT_EQ(recorder.Of(DownloadEnded).front().extra, kDownloadComplete);
}

TEST_F(Download, StopDownloadEndsAStalledTaskWithinItsWaitAndLeavesNoFile) {
  const std::string body = driver::TestBody(500000);
  HttpTestServer server([&](const HttpRequestSeen& r, HttpExchange& x) {
    const size_t first = static_cast<size_t>(std::max<int64_t>(r.rangeStart, 0));
    x.Send(Head206(first, body.size() - 1, body.size()));
    x.Send(std::string_view(body).substr(first, 1000));
    x.Pause(30000);  // far past the stop's wait; within the receive time-out
  });
  DownloadParams p = Params(server.Address() + "map.zip", "map.zip");
  ASSERT_TRUE(AddDownloadTask(object_, p));
  ASSERT_TRUE(driver::WaitUntil([&] { return GetDownloadedBytes(object_) >= 5000; }, 5000));

  const int64_t start = rt::CounterNow();
  StopDownload(object_);
  const double ms = rt::CounterMs(rt::CounterNow() - start);
  // Member 11 is 1000 ms; the connections are shut at once, so it is done
  // well before (a generous 500 ms over it still fails a stop that waited
  // for the 10 s receive time-out).
  EXPECT_LT(ms, 1500.0);
  ASSERT_TRUE(recorder.WaitEnded(1000));
  EXPECT_EQ(recorder.Of(DownloadEnded).front().extra, kDownloadStopped);
  EXPECT_TRUE(driver::WaitUntil([&] { return FilesLeft().empty(); }, 2000));
  // The object is free again at once.
  EXPECT_EQ(GetDownloadedBytes(object_), 0);
  StopDownload(object_);  // nothing to stop: nothing happens
}

}  // namespace
