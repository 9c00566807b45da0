// Addresses, redirects and the exact request every connection sends.
#include "platform/download/http_request.h"

#include <gtest/gtest.h>
#include "platform/gbk_literal.h"

namespace {

TEST(Url, TakesHttpAddressesApart) {
  struct Case {
    const char* address;
    const char* host;
    int port;
    const char* path;
  } cases[] = {
      {"http://127.0.0.1:8642/城市之风.zip"_gbk, "127.0.0.1", 8642, "/城市之风.zip"_gbk},
      {"  HTTP://Example.com/a b.zip  ", "Example.com", 80, "/a b.zip"},
      {"http://host", "host", 80, "/"},
      {"http://host:65535/x?y=1", "host", 65535, "/x?y=1"},
      {"http://[::1]:81/v6", "::1", 81, "/v6"},
  };
  for (const Case& c : cases) {
    auto url = http::ParseUrl(c.address);
    ASSERT_TRUE(url) << c.address;
    EXPECT_EQ(url->host, c.host) << c.address;
    EXPECT_EQ(url->port, c.port) << c.address;
    EXPECT_EQ(url->path, c.path) << c.address;
  }
  for (const char* bad : {"https://host/x", "ftp://host/x", "http://", "http:///x", "http://user@host/x",
                          "http://host:0/x", "http://host:65536/x", "http://host:/x", "http://host:8a/x",
                          "http://[::1/x", "host/x"}) {
    EXPECT_FALSE(http::ParseUrl(bad)) << bad;
  }
}

TEST(Url, RedirectsResolveAgainstTheCurrentAddress) {
  auto base = http::ParseUrl("http://a:81/maps/old.zip?x=1");
  ASSERT_TRUE(base);
  struct Case {
    const char* location;
    const char* host;
    int port;
    const char* path;
  } cases[] = {
      {"http://b/new.zip", "b", 80, "/new.zip"},
      {"//c:82/n.zip", "c", 82, "/n.zip"},
      {"/other/path.zip", "a", 81, "/other/path.zip"},
      {"sibling.zip", "a", 81, "/maps/sibling.zip"},
  };
  for (const Case& c : cases) {
    auto url = http::ResolveLocation(*base, c.location);
    ASSERT_TRUE(url) << c.location;
    EXPECT_EQ(url->host, c.host) << c.location;
    EXPECT_EQ(url->port, c.port) << c.location;
    EXPECT_EQ(url->path, c.path) << c.location;
  }
  EXPECT_FALSE(http::ResolveLocation(*base, "https://b/x"));
  EXPECT_FALSE(http::ResolveLocation(*base, ""));
}

TEST(Request, IsTheGetWithItsHeaderLinesInOrder) {
  auto url = http::ParseUrl("http://127.0.0.1:8642/冰雪时节.zip"_gbk);
  ASSERT_TRUE(url);
  EXPECT_EQ(http::BuildGetRequest(*url, 12345),
            "GET /冰雪时节.zip HTTP/1.1\r\n"_gbk
            "Host: 127.0.0.1:8642\r\n"
            "Accept: */*\r\n"
            "Referer: http://127.0.0.1:8642/冰雪时节.zip\r\n"_gbk
            "User-Agent: Mozilla/4.0 (compatible; MSIE 5.00; Windows 98)\r\n"
            "Range: bytes=12345-\r\n"
            "Pragma: no-cache\r\n"
            "Cache-Control: no-cache\r\n"
            "Connection: close\r\n"
            "\r\n");
  // The default port is left out of Host.
  EXPECT_NE(http::BuildGetRequest(*http::ParseUrl("http://h/x"), 0).find("\r\nHost: h\r\n"), std::string::npos);
}

TEST(Request, PathKeepsItsGbkBytesButEscapesBlanksAndControlBytes) {
  // The GBK bytes of 冰 (B1 F9) go out as they are, and so does a trail byte
  // that happens to be "\" (誠 is D5 5C).
  EXPECT_EQ(http::RequestPath("/冰 雪.zip"_gbk), "/冰%20雪.zip"_gbk);
  EXPECT_EQ(http::RequestPath("/\xD5\x5C.zip"), "/\xD5\x5C.zip");
  // A CR LF from a redirect's path must not end the request line.
  EXPECT_EQ(http::RequestPath(std::string("/a\r\nX-Evil: 1\x7F\0b", 16)), "/a%0D%0AX-Evil:%201%7F%00b");
  EXPECT_EQ(http::RequestPath(""), "/");
}

}  // namespace
