// Addresses and requests of the download component: an http:// address taken
// apart, a redirect's Location resolved against it, and the GET request each
// connection sends, byte for byte.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace http {

struct Url {
  std::string host;  // a name or an IPv4 address; an IPv6 address without brackets
  uint16_t port = 80;
  std::string path;  // from the first "/" on, as given (GBK bytes), query included
};

// "http://host[:port][/path]"; the scheme is matched without regard to case,
// leading and trailing blanks are ignored. nullopt for any other scheme, a
// user part ("user@host"), an empty host or a port outside 1-65535.
std::optional<Url> ParseUrl(std::string_view address);

// Where a 301 or 302 sends us: an absolute http:// address, "//host/path",
// "/path" on the same server, or a path relative to the current one.
std::optional<Url> ResolveLocation(const Url& base, std::string_view location);

// The path as the request line carries it: its GBK bytes as they are, except
// blanks, which become "%20", and control bytes (which would end the line or
// confuse the server), which become %XX.
std::string RequestPath(std::string_view path);

// "host" or "host:port" (port 80 is left out), IPv6 addresses in brackets.
std::string HostHeader(const Url& url);

// The whole GET request of one connection, head lines in this order: Host,
// Accept, Referer (the address itself), User-Agent, Range (from
// `rangeStart`, open-ended), Pragma, Cache-Control, Connection: close.
std::string BuildGetRequest(const Url& url, int64_t rangeStart);

}  // namespace http
