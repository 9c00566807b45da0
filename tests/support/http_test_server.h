// A small HTTP server of a test's own, on 127.0.0.1 inside the test program,
// that answers each request as the test tells it to, misbehaving on purpose
// (wrong statuses, wrong ranges, cut or stalled bodies). It records every
// request it read. The real server of the tests is nginx (map_server.h);
// this one plays the servers nginx will not imitate.
#pragma once
#include <winsock2.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace driver {

struct HttpRequestSeen {
  std::string head;        // the request's head, blank line included
  std::string path;        // from the request line, as sent
  int64_t rangeStart = -1;  // from "Range: bytes=N-", -1 without one
};

// What an answer may do on the connection.
class HttpExchange {
 public:
  HttpExchange(SOCKET s, const std::atomic<bool>& stopping) : s_(s), stopping_(stopping) {}
  bool Send(std::string_view bytes);
  // Waits up to `ms` (cut short when the server stops).
  void Pause(int ms);

 private:
  SOCKET s_;
  const std::atomic<bool>& stopping_;
};

class HttpTestServer {
 public:
  using Answer = std::function<void(const HttpRequestSeen&, HttpExchange&)>;
  explicit HttpTestServer(Answer answer);
  ~HttpTestServer();  // closes everything and waits for its threads
  HttpTestServer(const HttpTestServer&) = delete;
  HttpTestServer& operator=(const HttpTestServer&) = delete;

  int Port() const { return port_; }
  std::string Address() const;  // "http://127.0.0.1:PORT/"
  std::vector<HttpRequestSeen> Requests() const;

 private:
  void Accept();
  void Serve(SOCKET s);
  Answer answer_;
  SOCKET listener_ = INVALID_SOCKET;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::vector<HttpRequestSeen> requests_;
  std::vector<std::thread> connections_;
  std::thread acceptor_;
};

// A port on 127.0.0.1 with nobody listening (it was free a moment ago).
int UnusedPort();

// The bytes 0..n-1 of a test body: a pattern that shows any shifted or
// repeated part.
std::string TestBody(size_t n);

// Answers that the tests share: the whole body (200) or the part asked for
// (206, with the right Content-Range), as a server that honours Range.
void AnswerWithRange(const std::string& body, const HttpRequestSeen& request, HttpExchange& exchange);
void AnswerWhole(const std::string& body, HttpExchange& exchange);
// The same as AnswerWithRange, paced: `piece` bytes, then a pause of
// `pauseMs`, until the part is sent (or the client has gone).
void AnswerWithRangeSlowly(const std::string& body, const HttpRequestSeen& request, HttpExchange& exchange,
                           size_t piece, int pauseMs);

}  // namespace driver
