#include "platform/download/http_request.h"

#include <algorithm>
#include <cstdio>

namespace http {
namespace {

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), s.begin(), [](char a, char b) { return Lower(a) == Lower(b); });
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

std::optional<Url> ParseUrl(std::string_view address) {
  address = Trim(address);
  constexpr std::string_view kScheme = "http://";
  if (!StartsWithNoCase(address, kScheme)) return std::nullopt;
  address.remove_prefix(kScheme.size());
  size_t slash = address.find('/');
  std::string_view authority = address.substr(0, slash);
  Url url;
  url.path = slash == std::string_view::npos ? "/" : std::string(address.substr(slash));
  if (authority.empty() || authority.find('@') != std::string_view::npos) return std::nullopt;

  std::string_view host = authority, port;
  bool hasPort = false;
  if (authority.front() == '[') {
    size_t close = authority.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    host = authority.substr(1, close - 1);
    std::string_view rest = authority.substr(close + 1);
    if (!rest.empty()) {
      if (rest.front() != ':') return std::nullopt;
      port = rest.substr(1);
      hasPort = true;
    }
  } else if (size_t colon = authority.find(':'); colon != std::string_view::npos) {
    host = authority.substr(0, colon);
    port = authority.substr(colon + 1);
    hasPort = true;
  }
  if (host.empty()) return std::nullopt;
  for (char c : host) {
    if (static_cast<unsigned char>(c) <= ' ' || c == '/' || c == '?' || c == '#') return std::nullopt;
  }
  url.host = std::string(host);
  if (hasPort) {
    if (port.empty() || port.size() > 5) return std::nullopt;
    unsigned n = 0;
    for (char c : port) {
      if (c < '0' || c > '9') return std::nullopt;
      n = n * 10 + static_cast<unsigned>(c - '0');
    }
    if (n == 0 || n > 65535) return std::nullopt;
    url.port = static_cast<uint16_t>(n);
  }
  return url;
}

std::optional<Url> ResolveLocation(const Url& base, std::string_view location) {
  location = Trim(location);
  if (location.empty()) return std::nullopt;
  if (StartsWithNoCase(location, "http://")) return ParseUrl(location);
  if (location.find("://") != std::string_view::npos) return std::nullopt;  // https and the like: not ours
  if (location.substr(0, 2) == "//") return ParseUrl("http:" + std::string(location));
  Url url = base;
  if (location.front() == '/') {
    url.path = std::string(location);
  } else {
    // Relative to the current path's folder (its query dropped first).
    std::string folder = base.path.substr(0, base.path.find('?'));
    folder = folder.substr(0, folder.rfind('/') + 1);
    url.path = folder + std::string(location);
  }
  return url;
}

std::string RequestPath(std::string_view path) {
  std::string out;
  out.reserve(path.size());
  for (char c : path) {
    const auto b = static_cast<unsigned char>(c);
    if (b == ' ') {
      out += "%20";
    } else if (b < 0x20 || b == 0x7F) {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", b);
      out += hex;
    } else {
      out += c;
    }
  }
  return out.empty() ? "/" : out;
}

std::string HostHeader(const Url& url) {
  std::string host = url.host.find(':') != std::string::npos ? "[" + url.host + "]" : url.host;
  if (url.port != 80) host += ":" + std::to_string(url.port);
  return host;
}

std::string BuildGetRequest(const Url& url, int64_t rangeStart) {
  const std::string path = RequestPath(url.path);
  const std::string host = HostHeader(url);
  std::string r;
  r += "GET " + path + " HTTP/1.1\r\n";
  r += "Host: " + host + "\r\n";
  r += "Accept: */*\r\n";
  r += "Referer: http://" + host + path + "\r\n";
  r += "User-Agent: Mozilla/4.0 (compatible; MSIE 5.00; Windows 98)\r\n";
  r += "Range: bytes=" + std::to_string(rangeStart) + "-\r\n";
  r += "Pragma: no-cache\r\n";
  r += "Cache-Control: no-cache\r\n";
  r += "Connection: close\r\n";
  r += "\r\n";
  return r;
}

}  // namespace http
