// The download component over Winsock. One coordinating thread per task
// fetches the first part itself; when the server answers a range request with
// 206 it starts one thread for each further part. A server that ignores Range
// (200) gets one stream. Sockets are non-blocking: a connection waits for its
// socket in short slices and looks at the task's abort flag between them, so
// a stop or another connection's failure ends every connection within a
// slice, without one thread closing another's socket.
//
// Every task keeps to bounds (download_params.h): no file beyond a size, and
// no task that goes on without real progress. A connection looks at the
// progress window each time it waits or receives, so a trickle ends the task
// whichever connection sees it first.
#include "platform/download/download.h"

#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/download/download_plan.h"
#include "platform/download/http_request.h"
#include "platform/download/http_response.h"
#include "platform/gbk.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/unique_handle.h"

namespace download {

struct Task;

struct Slot {
  std::mutex lock;
  std::shared_ptr<Task> task;
};

namespace {

// Redirects followed before a task gives up.
constexpr int kMaxRedirects = 5;
// A connection that waits for its socket looks at the abort flag this often.
constexpr int kWaitSliceMs = 50;
// Once the last part's bytes are in, this long at most is given to bytes the
// server might still send beyond what it announced (a broken length: the
// file would be cut short). A server that closes, as asked, ends it at once;
// one that keeps the line open costs no more than this.
constexpr int kEndGraceMs = 100;

void StartWinsock() {
  static std::once_flag once;
  std::call_once(once, [] {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);  // for the process's life
  });
}

int32_t Clamp32(int64_t n) { return static_cast<int32_t>(std::clamp<int64_t>(n, INT32_MIN, INT32_MAX)); }

std::atomic<int32_t> nextTaskId{1};

std::mutex limitsLock;
Limits limits;  // guarded by limitsLock

Limits CurrentLimits() {
  std::lock_guard guard(limitsLock);
  return limits;
}

bool AlreadyThere(DWORD error) { return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS; }

}  // namespace

void SetLimitsForTests(const Limits& newLimits) {
  std::lock_guard guard(limitsLock);
  limits = newLimits;
}

struct Task : std::enable_shared_from_this<Task> {
  DownloadParams params;
  Limits limits;
  std::shared_ptr<Slot> slot;
  int32_t id = 0;
  rt::UniqueHandle thread;

  std::atomic<int64_t> received{0};
  std::atomic<int64_t> sinceSpeedQuery{0};
  std::atomic<bool> stopRequested{false};  // StopDownload
  std::atomic<bool> aborting{false};       // stop, or a connection failed: every connection ends
  std::atomic<bool> detached{false};

  std::mutex lock;  // guards the members below
  int32_t failure = kDownloadComplete;  // the first failure of any connection
  int64_t windowStartBytes = 0;         // `received` when the progress window began

  // When the progress window ends (counter ticks); read without the lock.
  std::atomic<int64_t> windowEnd{INT64_MAX};

  rt::UniqueHandle file;  // the temporary file, open while the bytes come
  std::wstring tempPath;

  // Every connection ends within a wait slice.
  void Abort() { aborting = true; }
  void Fail(int32_t outcome) {
    {
      std::lock_guard guard(lock);
      if (failure == kDownloadComplete) failure = outcome;
    }
    Abort();
  }
  void StartProgressWindow() {
    if (limits.progressWindowMs <= 0) return;
    std::lock_guard guard(lock);
    windowStartBytes = received;
    windowEnd = rt::CounterAfterMs(rt::CounterNow(), limits.progressWindowMs);
  }
  // At the end of each window: too few bytes in it fail the task, else the
  // next window begins.
  void CheckProgress() {
    const int64_t now = rt::CounterNow();
    if (now < windowEnd.load(std::memory_order_relaxed)) return;
    bool tooSlow = false;
    {
      std::lock_guard guard(lock);
      if (now < windowEnd) return;  // another connection began the next one
      const int64_t bytes = received;
      tooSlow = bytes - windowStartBytes < limits.progressMinBytes;
      windowStartBytes = bytes;
      windowEnd = tooSlow ? INT64_MAX : rt::CounterAfterMs(now, limits.progressWindowMs);
    }
    if (tooSlow) Fail(kDownloadTooSlow);
  }
  int32_t Notify(int32_t code, int32_t connection, int64_t value, int32_t extra) {
    if (!params.notifier || detached) return 0;
    return params.notifier(code, connection, Clamp32(value), extra, id);
  }
  void Count(size_t bytes) {
    received += static_cast<int64_t>(bytes);
    sinceSpeedQuery += static_cast<int64_t>(bytes);
  }
  bool WriteAt(int64_t offset, const char* data, size_t size) {
    while (size > 0) {
      OVERLAPPED at{};
      at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFF);
      at.OffsetHigh = static_cast<DWORD>(offset >> 32);
      DWORD want = static_cast<DWORD>(std::min<size_t>(size, 1u << 30)), done = 0;
      if (!WriteFile(file.Get(), data, want, &done, &at) || done == 0) return false;
      offset += done;
      data += done;
      size -= done;
    }
    return true;
  }
};

namespace {

// One TCP connection of a task.
class Connection {
 public:
  explicit Connection(Task& task) : task_(task) {}
  ~Connection() { Close(); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // kDownloadComplete when connected.
  int32_t Open(const http::Url& url) {
    Close();
    ADDRINFOW hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    ADDRINFOW* found = nullptr;
    const std::wstring host = GbkToWide(url.host);
    const std::wstring port = std::to_wstring(url.port);
    if (GetAddrInfoW(host.c_str(), port.c_str(), &hints, &found) != 0) return kDownloadUnreachable;
    int32_t outcome = kDownloadUnreachable;
    for (ADDRINFOW* a = found; a && outcome != kDownloadComplete && outcome != kDownloadStopped; a = a->ai_next) {
      outcome = TryConnect(*a);
    }
    FreeAddrInfoW(found);
    return outcome;
  }

  int32_t Send(std::string_view bytes) {
    while (!bytes.empty()) {
      int n = send(socket_.Get(), bytes.data(), static_cast<int>(std::min<size_t>(bytes.size(), INT_MAX)), 0);
      if (n != SOCKET_ERROR) {
        bytes.remove_prefix(static_cast<size_t>(n));
        continue;
      }
      if (WSAGetLastError() != WSAEWOULDBLOCK) return ErrorOutcome();
      if (int32_t outcome = Wait(false, task_.params.sendTimeoutMs); outcome != kDownloadComplete) return outcome;
    }
    return kDownloadComplete;
  }

  // Bytes received into `buffer` (>0), 0 when the server closed, or -1 with
  // `outcome` set.
  int Receive(std::vector<char>& buffer, int32_t& outcome) {
    for (;;) {
      task_.CheckProgress();
      if (task_.aborting) {
        outcome = kDownloadStopped;
        return -1;
      }
      int n = recv(socket_.Get(), buffer.data(), static_cast<int>(buffer.size()), 0);
      if (n != SOCKET_ERROR) return n;
      if (WSAGetLastError() != WSAEWOULDBLOCK) {
        outcome = ErrorOutcome();
        return -1;
      }
      outcome = Wait(true, task_.params.receiveTimeoutMs);
      if (outcome != kDownloadComplete) return -1;
    }
  }

  // After the last announced byte: complete when the server closes or stays
  // silent for `graceMs`, too long when it sends more.
  int32_t AwaitEnd(int graceMs) {
    fd_set set;
    FD_ZERO(&set);
    FD_SET(socket_.Get(), &set);
    timeval grace{0, graceMs * 1000};
    if (select(0, &set, nullptr, nullptr, &grace) <= 0) return kDownloadComplete;
    char byte = 0;
    return recv(socket_.Get(), &byte, 1, 0) > 0 ? kDownloadTooLong : kDownloadComplete;
  }

  void Close() { socket_.Reset(); }

 private:
  int32_t ErrorOutcome() const { return task_.aborting ? kDownloadStopped : kDownloadCutShort; }

  // Waits until the socket can be read (or written), in slices; the time-out
  // counts from the call, so it is the time the server stayed silent.
  int32_t Wait(bool read, int32_t timeoutMs) {
    const int64_t deadline = rt::CounterAfterMs(rt::CounterNow(), std::max(timeoutMs, 1));
    for (;;) {
      task_.CheckProgress();
      if (task_.aborting) return kDownloadStopped;
      fd_set set;
      FD_ZERO(&set);
      FD_SET(socket_.Get(), &set);
      timeval slice{0, kWaitSliceMs * 1000};
      int n = select(0, read ? &set : nullptr, read ? nullptr : &set, nullptr, &slice);
      if (n == SOCKET_ERROR) return ErrorOutcome();
      if (n > 0) return kDownloadComplete;
      if (rt::CounterNow() >= deadline) return kDownloadTimedOut;
    }
  }

  int32_t TryConnect(const ADDRINFOW& a) {
    socket_.Reset(socket(a.ai_family, a.ai_socktype, a.ai_protocol));
    if (!socket_) return kDownloadUnreachable;
    u_long nonBlocking = 1;
    ioctlsocket(socket_.Get(), FIONBIO, &nonBlocking);
    int32_t outcome = kDownloadUnreachable;
    if (connect(socket_.Get(), a.ai_addr, static_cast<int>(a.ai_addrlen)) == 0) {
      outcome = kDownloadComplete;
    } else if (WSAGetLastError() == WSAEWOULDBLOCK) {
      outcome = WaitConnected();
    }
    if (outcome != kDownloadComplete) Close();
    return outcome;
  }

  int32_t WaitConnected() {
    const int64_t deadline = rt::CounterAfterMs(rt::CounterNow(), std::max(task_.params.connectTimeoutMs, 1));
    for (;;) {
      task_.CheckProgress();
      if (task_.aborting) return kDownloadStopped;
      fd_set writable, failed;
      FD_ZERO(&writable);
      FD_ZERO(&failed);
      FD_SET(socket_.Get(), &writable);
      FD_SET(socket_.Get(), &failed);
      timeval slice{0, kWaitSliceMs * 1000};
      int n = select(0, nullptr, &writable, &failed, &slice);
      if (n == SOCKET_ERROR) return kDownloadUnreachable;
      if (n > 0) {
        int error = 0;
        int size = sizeof error;
        getsockopt(socket_.Get(), SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &size);
        return (FD_ISSET(socket_.Get(), &failed) || error != 0) ? kDownloadUnreachable : kDownloadComplete;
      }
      if (rt::CounterNow() >= deadline) return kDownloadUnreachable;
    }
  }

  Task& task_;
  rt::UniqueSocket socket_;
};

// A response on a connection: its head, and the body bytes that came with it.
struct Response {
  http::ResponseHead head;
  std::string early;
};

int32_t ReadHead(Task& task, Connection& connection, Response& response) {
  std::string bytes;
  std::vector<char> buffer(static_cast<size_t>(std::max(task.params.receiveChunk, 512)));
  for (;;) {
    int32_t outcome = kDownloadComplete;
    int n = connection.Receive(buffer, outcome);
    if (n < 0) return outcome;
    if (n == 0) return bytes.empty() ? kDownloadCutShort : kDownloadBadResponse;
    bytes.append(buffer.data(), static_cast<size_t>(n));
    http::HeadResult result = http::ParseResponseHead(bytes);
    if (result.state == http::HeadState::kBad) return kDownloadBadResponse;
    if (result.state == http::HeadState::kDone) {
      response.head = result.head;
      response.early = bytes.substr(result.head.size);
      return kDownloadComplete;
    }
  }
}

// Sends the request for the part that starts at `rangeStart` and reads the
// answer's head.
int32_t Request(Task& task, Connection& connection, const http::Url& url, int64_t rangeStart, Response& response) {
  int32_t outcome = connection.Open(url);
  if (outcome == kDownloadComplete) outcome = connection.Send(http::BuildGetRequest(url, rangeStart));
  if (outcome == kDownloadComplete) outcome = ReadHead(task, connection, response);
  return outcome;
}

// Whether a 206 answers exactly the open-ended range asked for.
bool RangeMatches(const http::ResponseHead& head, int64_t first, int64_t total) {
  if (!head.contentRange) return false;
  const http::ContentRange& r = *head.contentRange;
  if (r.first != first || r.total < 0 || r.last != r.total - 1) return false;
  if (total >= 0 && r.total != total) return false;
  if (head.contentLength >= 0 && head.contentLength != r.last - r.first + 1) return false;
  return true;
}

// A connection's bytes on their way to the file: gathered into large writes,
// since under Wine every WriteFile is a trip to the server and the receives
// come 10240 bytes at a time.
class PartWriter {
 public:
  PartWriter(Task& task, int64_t offset) : task_(task), offset_(offset) {}
  bool Add(const char* data, size_t size) {
    pending_.append(data, size);
    return pending_.size() < kWriteBytes || Flush();
  }
  bool Flush() {
    if (pending_.empty()) return true;
    bool ok = task_.WriteAt(offset_, pending_.data(), pending_.size());
    offset_ += static_cast<int64_t>(pending_.size());
    pending_.clear();
    return ok;
  }

 private:
  static constexpr size_t kWriteBytes = 1 << 20;
  Task& task_;
  int64_t offset_;
  std::string pending_;
};

// Reads the body of `response` and writes its bytes to the file from
// `fileOffset`. `want` is this connection's part (-1: the whole body, however
// long, up to the size bound). A part is done once its bytes are in: a
// connection whose part ends before the body does stops there, and the one
// that fetches the end gives the server only a short grace to show a body
// longer than announced, rather than waiting for it to close.
int32_t FetchBody(Task& task, Connection& connection, Response& response, int64_t fileOffset, int64_t want,
                  bool fetchesEnd) {
  const http::ResponseHead& head = response.head;
  http::ChunkedDecoder decoder;
  std::vector<char> buffer(static_cast<size_t>(std::max(task.params.receiveChunk, 512)));
  int64_t bodyBytes = 0;  // body bytes the server sent (decoded)
  int64_t written = 0;    // bytes of our part taken
  std::string decoded;
  PartWriter writer(task, fileOffset);

  // Takes raw bytes off the wire; gives an outcome when the fetch is over.
  auto take = [&](std::string_view raw, std::optional<int32_t>& over) {
    std::string_view data = raw;
    if (head.chunked) {
      decoded.clear();
      auto state = decoder.Feed({reinterpret_cast<const uint8_t*>(raw.data()), raw.size()}, decoded);
      if (state == http::ChunkedDecoder::State::kBad) {
        over = kDownloadBadResponse;
        return;
      }
      data = decoded;
    }
    bodyBytes += static_cast<int64_t>(data.size());
    if (head.contentLength >= 0 && bodyBytes > head.contentLength) {
      over = kDownloadTooLong;
      return;
    }
    // A body of unknown length is bounded here, before it fills the disk.
    if (want < 0 && bodyBytes > task.limits.maxFileBytes) {
      over = kDownloadTooLarge;
      return;
    }
    int64_t room = want < 0 ? static_cast<int64_t>(data.size()) : want - written;
    if (static_cast<int64_t>(data.size()) > room && fetchesEnd) {
      over = kDownloadTooLong;
      return;
    }
    size_t use = static_cast<size_t>(std::min<int64_t>(room, static_cast<int64_t>(data.size())));
    if (use > 0) {
      if (!writer.Add(data.data(), use)) {
        over = kDownloadFileError;
        return;
      }
      written += static_cast<int64_t>(use);
      task.Count(use);
    }
  };
  // Whether the fetch is over by what has come so far.
  auto settle = [&](std::optional<int32_t>& over) {
    const bool partDone = want >= 0 && written == want;
    if (head.chunked && decoder.Current() == http::ChunkedDecoder::State::kDone) {
      over = (want < 0 || partDone) ? kDownloadComplete : kDownloadCutShort;
    } else if (partDone && !fetchesEnd) {
      over = kDownloadComplete;  // the rest of the body is the other connections'
    } else if (partDone && !head.chunked) {
      over = connection.AwaitEnd(kEndGraceMs);
    }
    // (A chunked body's end is its last chunk, which follows its bytes.)
  };

  std::optional<int32_t> over;
  if (!response.early.empty()) take(response.early, over);
  if (!over) settle(over);
  while (!over) {
    int32_t outcome = kDownloadComplete;
    int n = connection.Receive(buffer, outcome);
    if (n < 0) {
      over = outcome;
    } else if (n == 0) {
      const bool cut = head.chunked  // no last chunk came
                       || (head.contentLength >= 0 && bodyBytes < head.contentLength) || (want >= 0 && written < want);
      over = cut ? kDownloadCutShort : kDownloadComplete;
    } else {
      take({buffer.data(), static_cast<size_t>(n)}, over);
      if (!over) settle(over);
    }
  }
  if (!writer.Flush() && *over == kDownloadComplete) return kDownloadFileError;
  return *over;
}

int64_t FileSize(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return -1;
  if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return -1;
  return (static_cast<int64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

class TaskRun {
 public:
  explicit TaskRun(Task& task) : task_(task) {}

  int32_t Run() {
    if (task_.params.taskKind != DownloadTaskDownload) return kDownloadNotSupported;
    auto url = http::ParseUrl(task_.params.address);
    if (!url) return kDownloadBadAddress;
    ChooseTarget();
    task_.StartProgressWindow();

    Connection first(task_);
    Response response;
    int32_t outcome = kDownloadComplete;
    for (int hop = 0;; ++hop) {
      outcome = Request(task_, first, *url, 0, response);
      if (outcome != kDownloadComplete) return outcome;
      if (response.head.status != 301 && response.head.status != 302) break;
      if (hop == kMaxRedirects) return kDownloadTooManyRedirects;
      auto next = http::ResolveLocation(*url, response.head.location);
      if (!next) return kDownloadBadResponse;
      url = next;
    }

    const int status = response.head.status;
    if (status == 200) return OneStream(first, response);
    if (status != 206) return status;
    if (!RangeMatches(response.head, 0, -1)) return kDownloadBadRange;
    return InParts(*url, first, response, response.head.contentRange->total);
  }

  // The outcome, now that the file is settled: a complete one takes its
  // name; on any other end (or when it cannot take it) the temporary file
  // goes, so the game never finds a partial archive under the map's name.
  int32_t Finish(int32_t outcome) {
    if (task_.tempPath.empty()) return outcome;
    if (outcome == kDownloadComplete && !FlushFileBuffers(task_.file.Get())) outcome = kDownloadFileError;
    task_.file.Reset();
    if (outcome == kDownloadComplete && !PlaceFile()) outcome = kDownloadFileError;
    if (outcome != kDownloadComplete) DeleteFileW(task_.tempPath.c_str());
    task_.tempPath.clear();
    return outcome;
  }

 private:
  // An existing file is left alone: with the notifier's consent (0) the
  // download takes the next free numbered name; any other answer replaces it.
  void ChooseTarget() {
    target_ = task_.params.localFile;
    numbered_ = replace_ = false;
    const std::wstring wide = GbkToWide(target_);
    if (GetFileAttributesW(wide.c_str()) == INVALID_FILE_ATTRIBUTES) return;
    (task_.Notify(DownloadTargetExists, 0, FileSize(wide), 0) == 0 ? numbered_ : replace_) = true;
  }

  int32_t OpenTargetFile() {
    task_.file = rt::CreateTemporaryBeside(target_, task_.tempPath);
    return task_.file.Valid() ? kDownloadComplete : kDownloadFileError;
  }

  // The complete file takes its name. Never over a file the notifier did not
  // give up: one that appeared under the plain name meanwhile sends it to
  // the next numbered name, as one that was there at the start does.
  bool PlaceFile() {
    const wchar_t* from = task_.tempPath.c_str();
    if (replace_) return MoveFileExW(from, GbkToWide(target_).c_str(), MOVEFILE_REPLACE_EXISTING);
    if (!numbered_) {
      if (MoveFileExW(from, GbkToWide(target_).c_str(), 0)) return true;
      if (!AlreadyThere(GetLastError())) return false;
    }
    for (int n = 1; n < 10000; ++n) {
      if (MoveFileExW(from, GbkToWide(NumberedName(target_, n)).c_str(), 0)) return true;
      if (!AlreadyThere(GetLastError())) return false;
    }
    return false;
  }

  int32_t OneStream(Connection& connection, Response& response) {
    const int64_t total = response.head.chunked ? -1 : response.head.contentLength;
    if (total > task_.limits.maxFileBytes) return kDownloadTooLarge;
    if (int32_t outcome = OpenTargetFile(); outcome != kDownloadComplete) return outcome;
    if (total >= 0) task_.Notify(DownloadSizeKnown, 0, total, 0);
    int32_t outcome = FetchBody(task_, connection, response, 0, total, true);
    // A body of unannounced length is known once it has ended.
    if (outcome == kDownloadComplete && total < 0) task_.Notify(DownloadSizeKnown, 0, task_.received, 0);
    return outcome;
  }

  int32_t InParts(const http::Url& url, Connection& first, Response& response, int64_t total) {
    if (total > task_.limits.maxFileBytes) return kDownloadTooLarge;
    if (int32_t outcome = OpenTargetFile(); outcome != kDownloadComplete) return outcome;
    task_.Notify(DownloadSizeKnown, 0, total, 0);
    const std::vector<Part> parts = SplitIntoParts(total, task_.params.connections);
    if (parts.empty()) return kDownloadComplete;  // an empty file: nothing to fetch

    std::vector<std::thread> others;
    for (size_t i = 1; i < parts.size(); ++i) {
      others.emplace_back([this, &url, &parts, i, total] {
        try {
          FetchPart(url, parts, i, total);
        } catch (...) {
          task_.Fail(kDownloadFileError);  // out of memory: no way to go on
        }
      });
    }
    int32_t outcome = FetchBody(task_, first, response, 0, parts[0].Size(), parts.size() == 1);
    first.Close();
    if (outcome != kDownloadComplete) task_.Fail(outcome);
    for (std::thread& t : others) t.join();
    std::lock_guard guard(task_.lock);
    return task_.failure;
  }

  // Part i (from 0) on a connection of its own.
  void FetchPart(const http::Url& url, const std::vector<Part>& parts, size_t i, int64_t total) {
    const Part part = parts[i];
    Connection connection(task_);
    Response answer;
    int32_t outcome = Request(task_, connection, url, part.first, answer);
    if (outcome == kDownloadComplete) {
      if (answer.head.status != 206) outcome = answer.head.status == 200 ? kDownloadBadRange : answer.head.status;
      else if (!RangeMatches(answer.head, part.first, total)) outcome = kDownloadBadRange;
    }
    if (outcome == kDownloadComplete) {
      outcome = FetchBody(task_, connection, answer, part.first, part.Size(), i + 1 == parts.size());
    }
    if (outcome != kDownloadComplete) task_.Fail(outcome);
  }

  Task& task_;
  std::string target_;
  bool numbered_ = false;  // the target was there and the notifier kept it
  bool replace_ = false;   // the target was there and the notifier gave it up
};

DWORD WINAPI RunTask(LPVOID parameter) {
  // The thread's own reference keeps the task alive until the thread is done,
  // even when StopDownload has detached it.
  std::shared_ptr<Task> task(std::move(*static_cast<std::shared_ptr<Task>*>(parameter)));
  delete static_cast<std::shared_ptr<Task>*>(parameter);

  TaskRun run(*task);
  int32_t outcome = kDownloadFileError;
  try {
    outcome = run.Run();
  } catch (...) {
    task->Fail(kDownloadFileError);  // out of memory: no way to go on
  }
  {
    std::lock_guard guard(task->lock);
    if (task->failure != kDownloadComplete) outcome = task->failure;
  }
  if (task->stopRequested) outcome = kDownloadStopped;
  outcome = run.Finish(outcome);
  task->Notify(DownloadEnded, 0, task->received, outcome);
  // Only now is the object free for the next task.
  {
    std::lock_guard guard(task->slot->lock);
    if (task->slot->task == task) task->slot->task.reset();
  }
  return 0;
}

}  // namespace
}  // namespace download

using download::Slot;
using download::Task;

DownloadObject::DownloadObject() : slot_(std::make_shared<Slot>()) {}

DownloadObject::~DownloadObject() { StopDownload(*this); }

bool AddDownloadTask(DownloadObject& object, const DownloadParams& params) {
  download::StartWinsock();
  std::lock_guard guard(object.slot_->lock);
  if (object.slot_->task) return false;
  auto task = std::make_shared<Task>();
  task->params = params;
  task->limits = download::CurrentLimits();
  task->slot = object.slot_;
  task->id = download::nextTaskId++;
  auto* handOver = new std::shared_ptr<Task>(task);
  HANDLE thread = CreateThread(nullptr, 0, download::RunTask, handOver, CREATE_SUSPENDED, nullptr);
  if (!thread) {
    delete handOver;
    return false;
  }
  task->thread.Reset(thread);
  object.slot_->task = task;
  ResumeThread(thread);
  return true;
}

int64_t GetDownloadSpeed(DownloadObject& object) {
  std::lock_guard guard(object.slot_->lock);
  return object.slot_->task ? object.slot_->task->sinceSpeedQuery.exchange(0) : 0;
}

int64_t GetDownloadedBytes(DownloadObject& object) {
  std::lock_guard guard(object.slot_->lock);
  return object.slot_->task ? object.slot_->task->received.load() : 0;
}

void StopDownload(DownloadObject& object) {
  std::shared_ptr<Task> task;
  {
    std::lock_guard guard(object.slot_->lock);
    task = object.slot_->task;
  }
  if (!task) return;
  task->stopRequested = true;
  task->Abort();
  WaitForSingleObject(task->thread.Get(), static_cast<DWORD>(std::max(task->params.stopWaitMs, 0)));
  task->detached = true;
  std::lock_guard guard(object.slot_->lock);
  if (object.slot_->task == task) object.slot_->task.reset();
}
