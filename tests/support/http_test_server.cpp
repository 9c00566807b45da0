#include "tests/support/http_test_server.h"

#include <ws2tcpip.h>

#include <algorithm>
#include <chrono>

namespace driver {

namespace {

void StartWinsock() {
  static std::once_flag once;
  std::call_once(once, [] {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
  });
}

// Whether `s` becomes readable within `ms`.
bool Readable(SOCKET s, int ms) {
  fd_set set;
  FD_ZERO(&set);
  FD_SET(s, &set);
  timeval t{ms / 1000, (ms % 1000) * 1000};
  return select(0, &set, nullptr, nullptr, &t) > 0;
}

}  // namespace

bool HttpExchange::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    int n = send(s_, bytes.data(), static_cast<int>(std::min<size_t>(bytes.size(), 1 << 20)), 0);
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

void HttpExchange::Pause(int ms) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!stopping_ && std::chrono::steady_clock::now() < end) Sleep(10);
}

HttpTestServer::HttpTestServer(Answer answer) : answer_(std::move(answer)) {
  StartWinsock();
  listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
  listen(listener_, 16);
  int size = sizeof a;
  getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &size);
  port_ = ntohs(a.sin_port);
  acceptor_ = std::thread([this] { Accept(); });
}

HttpTestServer::~HttpTestServer() {
  stopping_ = true;
  acceptor_.join();
  closesocket(listener_);
  for (std::thread& t : connections_) t.join();
}

std::string HttpTestServer::Address() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

std::vector<HttpRequestSeen> HttpTestServer::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void HttpTestServer::Accept() {
  while (!stopping_) {
    if (!Readable(listener_, 20)) continue;
    SOCKET s = accept(listener_, nullptr, nullptr);
    if (s == INVALID_SOCKET) continue;
    connections_.emplace_back([this, s] { Serve(s); });
  }
}

void HttpTestServer::Serve(SOCKET s) {
  std::string head;
  char buffer[4096];
  while (!stopping_ && head.find("\r\n\r\n") == std::string::npos) {
    if (!Readable(s, 20)) continue;
    int n = recv(s, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    head.append(buffer, static_cast<size_t>(n));
  }
  if (head.find("\r\n\r\n") != std::string::npos) {
    HttpRequestSeen seen;
    seen.head = head.substr(0, head.find("\r\n\r\n") + 4);
    size_t sp1 = seen.head.find(' '), sp2 = seen.head.find(' ', sp1 + 1);
    if (sp1 != std::string::npos && sp2 != std::string::npos) seen.path = seen.head.substr(sp1 + 1, sp2 - sp1 - 1);
    size_t range = seen.head.find("\r\nRange: bytes=");
    if (range != std::string::npos) seen.rangeStart = std::stoll(seen.head.substr(range + 15));
    {
      std::lock_guard lock(mutex_);
      requests_.push_back(seen);
    }
    HttpExchange exchange(s, stopping_);
    answer_(seen, exchange);
  }
  // An orderly close: what was sent arrives before the end of the stream.
  shutdown(s, SD_SEND);
  while (!stopping_ && Readable(s, 20) && recv(s, buffer, sizeof buffer, 0) > 0) {
  }
  closesocket(s);
}

int UnusedPort() {
  StartWinsock();
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  int size = sizeof a;
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &size);
  closesocket(s);
  return ntohs(a.sin_port);
}

std::string TestBody(size_t n) {
  std::string body(n, '\0');
  for (size_t i = 0; i < n; ++i) body[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
  return body;
}

void AnswerWithRange(const std::string& body, const HttpRequestSeen& request, HttpExchange& exchange) {
  if (request.rangeStart < 0) return AnswerWhole(body, exchange);
  const size_t first = static_cast<size_t>(request.rangeStart);
  const size_t total = body.size();
  exchange.Send("HTTP/1.1 206 Partial Content\r\nContent-Length: " + std::to_string(total - first) +
                "\r\nContent-Range: bytes " + std::to_string(first) + "-" + std::to_string(total - 1) + "/" +
                std::to_string(total) + "\r\nConnection: close\r\n\r\n");
  exchange.Send(std::string_view(body).substr(first));
}

void AnswerWithRangeSlowly(const std::string& body, const HttpRequestSeen& request, HttpExchange& exchange,
                           size_t piece, int pauseMs) {
  const size_t first = static_cast<size_t>(std::max<int64_t>(request.rangeStart, 0));
  const size_t total = body.size();
  if (request.rangeStart < 0) {
    exchange.Send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(total) + "\r\nConnection: close\r\n\r\n");
  } else {
    exchange.Send("HTTP/1.1 206 Partial Content\r\nContent-Length: " + std::to_string(total - first) +
                  "\r\nContent-Range: bytes " + std::to_string(first) + "-" + std::to_string(total - 1) + "/" +
                  std::to_string(total) + "\r\nConnection: close\r\n\r\n");
  }
  for (size_t at = first; at < total; at += piece) {
    if (!exchange.Send(std::string_view(body).substr(at, piece))) return;
    exchange.Pause(pauseMs);
  }
}

void AnswerWhole(const std::string& body, HttpExchange& exchange) {
  exchange.Send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n");
  exchange.Send(body);
}

}  // namespace driver
