// Response heads and chunked bodies as servers send them, fed whole and in
// every split, and the malformed ones a hostile or broken server could send.
#include "platform/download/http_response.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using http::ChunkedDecoder;
using http::HeadState;
using http::ParseResponseHead;

TEST(ResponseHead, ReadsStatusLengthRangeLocationAndWhereTheBodyStarts) {
  const std::string head =
      "HTTP/1.1 206 Partial Content\r\n"
      "Server: nginx/1.22.1\r\n"
      "content-length:   400\r\n"
      "Content-Range: bytes 100-499/500\r\n"
      "Location: /elsewhere.zip \r\n"
      "\r\n";
  const std::string bytes = head + "BODY";
  auto r = ParseResponseHead(bytes);
  ASSERT_EQ(r.state, HeadState::kDone);
  EXPECT_EQ(r.head.status, 206);
  EXPECT_EQ(r.head.contentLength, 400);
  ASSERT_TRUE(r.head.contentRange);
  EXPECT_EQ(r.head.contentRange->first, 100);
  EXPECT_EQ(r.head.contentRange->last, 499);
  EXPECT_EQ(r.head.contentRange->total, 500);
  EXPECT_EQ(r.head.location, "/elsewhere.zip");
  EXPECT_FALSE(r.head.chunked);
  EXPECT_EQ(r.head.size, head.size());
  EXPECT_EQ(bytes.substr(r.head.size), "BODY");
}

TEST(ResponseHead, NeedsMoreUntilTheBlankLineWhereverTheBytesAreCut) {
  const std::string head = "HTTP/1.0 200 OK\r\nContent-Length: 3\r\n\r\n";
  for (size_t cut = 0; cut < head.size(); ++cut) {
    EXPECT_EQ(ParseResponseHead(head.substr(0, cut)).state, HeadState::kNeedMore) << cut;
  }
  EXPECT_EQ(ParseResponseHead(head).state, HeadState::kDone);
  // Bare LF line ends, as some small servers write them.
  auto lf = ParseResponseHead("HTTP/1.1 302 Found\nLocation: http://h/x\n\n");
  ASSERT_EQ(lf.state, HeadState::kDone);
  EXPECT_EQ(lf.head.status, 302);
  EXPECT_EQ(lf.head.location, "http://h/x");
  // A status line without a reason phrase.
  EXPECT_EQ(ParseResponseHead("HTTP/1.1 404\r\n\r\n").head.status, 404);
}

TEST(ResponseHead, TransferEncodingChunkedOverridesContentLength) {
  auto r = ParseResponseHead("HTTP/1.1 200 OK\r\nContent-Length: 10\r\nTransfer-Encoding: gzip, Chunked\r\n\r\n");
  ASSERT_EQ(r.state, HeadState::kDone);
  EXPECT_TRUE(r.head.chunked);
  EXPECT_EQ(r.head.contentLength, -1);
  EXPECT_FALSE(ParseResponseHead("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked, gzip\r\n\r\n").head.chunked);
}

TEST(ResponseHead, RefusesWhatIsNoWellFormedHead) {
  const char* bad[] = {
      "SSH-2.0-OpenSSH\r\n\r\n",                                      // not HTTP at all
      "HTTP/1.1 20 OK\r\n\r\n",                                       // two-digit status
      "HTTP/1.1 2000 OK\r\n\r\n",                                     // four digits
      "HTTP/1.1 099 Old\r\n\r\n",                                     // below 100
      "HTTP/1.1 200 OK\r\nContent-Length: -5\r\n\r\n",                // signed length
      "HTTP/1.1 200 OK\r\nContent-Length: 12abc\r\n\r\n",             // not a number
      "HTTP/1.1 200 OK\r\nContent-Length: 1, 1\r\n\r\n",              // a list
      "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nContent-Length: 6\r\n\r\n",  // disagreeing
      "HTTP/1.1 200 OK\r\nContent-Length: 9999999999999999999\r\n\r\n",     // beyond int64
      "HTTP/1.1 200 OK\r\nNo colon here\r\n\r\n",
      "HTTP/1.1 200 OK\r\n: empty name\r\n\r\n",
      "HTTP/1.1 200 OK\r\nBad Name: x\r\n\r\n",                       // blank inside a name
      "HTTP/1.1 200 OK\r\nX: a\r\n folded\r\n\r\n",                   // obsolete line folding
  };
  for (const char* head : bad) EXPECT_EQ(ParseResponseHead(head).state, HeadState::kBad) << head;
  // Refused early, before a blank line ever comes.
  EXPECT_EQ(ParseResponseHead("<html>").state, HeadState::kBad);
  // Equal repeated lengths are one length.
  EXPECT_EQ(ParseResponseHead("HTTP/1.1 200 OK\r\nContent-Length: 5\r\nContent-Length: 5\r\n\r\n").head.contentLength, 5);
}

TEST(ResponseHead, AHeadThatNeverEndsIsRefusedAtTheLimit) {
  std::string endless = "HTTP/1.1 200 OK\r\n";
  while (endless.size() < http::kMaxHeadBytes + 10) endless += "X-Filler: aaaaaaaaaaaaaaaaaaaaaaaa\r\n";
  EXPECT_EQ(ParseResponseHead(endless).state, HeadState::kBad);
  std::string oneLine = "HTTP/1.1 200 " + std::string(http::kMaxHeadBytes, 'a');
  EXPECT_EQ(ParseResponseHead(oneLine).state, HeadState::kBad);
}

TEST(ContentRange, ReadsCleanRangesOnly) {
  struct Case {
    const char* text;
    bool ok;
    int64_t first = 0, last = 0, total = 0;
  } cases[] = {
      {"bytes 0-99/100", true, 0, 99, 100},
      {"BYTES 5-5/6", true, 5, 5, 6},
      {"bytes 10-19/*", true, 10, 19, -1},
      {"  bytes 0-0/1  ", true, 0, 0, 1},
      {"bytes 0-100/100", false},   // last beyond the total
      {"bytes 9-3/100", false},     // last before first
      {"bytes */100", false},       // the form of a 416
      {"bytes=0-99/100", false},
      {"items 0-99/100", false},
      {"bytes 0-99", false},
      {"bytes -1-99/100", false},
      {"bytes 0-99/1x0", false},
      {"", false},
  };
  for (const Case& c : cases) {
    auto r = http::ParseContentRange(c.text);
    ASSERT_EQ(r.has_value(), c.ok) << c.text;
    if (!c.ok) continue;
    EXPECT_EQ(r->first, c.first) << c.text;
    EXPECT_EQ(r->last, c.last) << c.text;
    EXPECT_EQ(r->total, c.total) << c.text;
  }
}

// Decodes `wire` fed in pieces of `step` bytes; the body, or "BAD".
std::string Decode(const std::string& wire, size_t step, ChunkedDecoder::State* end = nullptr) {
  ChunkedDecoder d;
  std::string out;
  ChunkedDecoder::State s = ChunkedDecoder::State::kMore;
  for (size_t i = 0; i < wire.size() && s == ChunkedDecoder::State::kMore; i += step) {
    std::string piece = wire.substr(i, step);
    s = d.Feed({reinterpret_cast<const uint8_t*>(piece.data()), piece.size()}, out);
  }
  if (end) *end = s;
  return s == ChunkedDecoder::State::kBad ? "BAD" : out;
}

TEST(Chunked, DecodesTheSameBodyWhateverTheFeedSize) {
  const std::string wire =
      "4\r\nWiki\r\n"
      "6;name=value\r\npedia \r\n"
      "E\r\nin \r\n\r\nchunks.\r\n"
      "0\r\n"
      "Trailer: yes\r\n"
      "\r\n";
  for (size_t step : {1u, 2u, 3u, 7u, 1000u}) {
    ChunkedDecoder::State end;
    EXPECT_EQ(Decode(wire, step, &end), "Wikipedia in \r\n\r\nchunks.") << step;
    EXPECT_EQ(end, ChunkedDecoder::State::kDone) << step;
  }
}

TEST(Chunked, StopsAtTheEndAndLeavesWhatFollows) {
  ChunkedDecoder d;
  std::string out;
  const std::string wire = "3\r\nabc\r\n0\r\n\r\nEXTRA";
  size_t used = 0;
  EXPECT_EQ(d.Feed({reinterpret_cast<const uint8_t*>(wire.data()), wire.size()}, out, &used),
            ChunkedDecoder::State::kDone);
  EXPECT_EQ(out, "abc");
  EXPECT_EQ(wire.substr(used), "EXTRA");
  // A body cut before its last chunk is not done.
  ChunkedDecoder::State end;
  EXPECT_EQ(Decode("3\r\nabc\r\n", 100, &end), "abc");
  EXPECT_EQ(end, ChunkedDecoder::State::kMore);
}

TEST(Chunked, RefusesBrokenFraming) {
  const char* bad[] = {
      "\r\n",                          // no size
      "g\r\nabc\r\n",                  // not hex
      "3\r\nabcd\r\n0\r\n\r\n",        // chunk longer than its size
      "3\rxabc",                       // CR not followed by LF
      "1000000000000000\r\n",          // a size beyond any file
      "0\r\n\rx",                      // bad end of trailers
  };
  for (const char* wire : bad) EXPECT_EQ(Decode(wire, 1), "BAD") << wire;
}

}  // namespace
