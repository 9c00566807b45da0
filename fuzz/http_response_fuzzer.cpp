// A map server's answer, as hostile as it likes, through the response
// parser: the head (status line, headers, Content-Length, Content-Range,
// Location) read as the download reads it, again after every piece that
// arrives, and a chunked body decoded in pieces; a redirect's Location made
// into the next request.
//
// The first two input bytes choose how the rest is cut into pieces (as
// receives would cut it); the rest is the server's bytes. Checked beside the
// sanitizers: the head read piece by piece is the head read at once (and a
// refusal comes at the same point); a head that is taken holds values the
// download can trust (a status of three digits, a length of -1 or more,
// none with chunked, a range with first <= last < total); a chunked body
// decodes to the same bytes, state and end whatever the pieces, never to
// more bytes than came, and a decoder that has ended takes nothing more;
// the request for a redirect's Location is one request line and the fixed
// headers, with no line break or blank the server put there.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "platform/download/http_request.h"
#include "platform/download/http_response.h"
#include "platform/gbk_literal.h"

namespace {

// Piece sizes from two seed bytes: 1 to 64 bytes, varying from piece to piece.
class Pieces {
 public:
  Pieces(uint8_t a, uint8_t b) : state_(static_cast<uint32_t>(a) << 8 | b | 1u) {}
  size_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return 1 + state_ % 64;
  }

 private:
  uint32_t state_;
};

bool SameRange(const std::optional<http::ContentRange>& a, const std::optional<http::ContentRange>& b) {
  if (a.has_value() != b.has_value()) return false;
  return !a || (a->first == b->first && a->last == b->last && a->total == b->total);
}

bool SameHead(const http::ResponseHead& a, const http::ResponseHead& b) {
  return a.status == b.status && a.contentLength == b.contentLength && a.chunked == b.chunked &&
         SameRange(a.contentRange, b.contentRange) && a.location == b.location && a.size == b.size;
}

void CheckRange(const std::optional<http::ContentRange>& range) {
  if (!range) return;
  FUZZ_CHECK(range->first >= 0 && range->first <= range->last, "a range whose first byte is after its last");
  FUZZ_CHECK(range->total == -1 || range->last < range->total, "a range that ends beyond its total");
}

void CheckRequest(const std::string& request) {
  size_t crs = 0, lfs = 0, pairs = 0;
  for (size_t i = 0; i < request.size(); ++i) {
    crs += request[i] == '\r';
    lfs += request[i] == '\n';
    pairs += request[i] == '\r' && i + 1 < request.size() && request[i + 1] == '\n';
  }
  // The request line, eight headers and the blank line.
  FUZZ_CHECK(crs == 10 && lfs == 10 && pairs == 10, "the request holds a line break of the server's");
  FUZZ_CHECK(request.ends_with("\r\n\r\n"), "the request does not end with its blank line");
  const std::string_view line(request.data(), request.find("\r\n"));
  size_t blanks = 0;
  for (char c : line) blanks += c == ' ';
  FUZZ_CHECK(blanks == 2 && line.starts_with("GET /") && line.ends_with(" HTTP/1.1"), "a request line of another shape");
}

void CheckRedirect(std::string_view location) {
  const auto base = http::ParseUrl(std::string("http://127.0.0.1:8642/maps/") + "城市之风.zip"_gbk);
  FUZZ_CHECK(base.has_value(), "the base address");
  for (const auto& url : {http::ResolveLocation(*base, location), http::ParseUrl(location)}) {
    if (!url) continue;
    FUZZ_CHECK(!url->host.empty() && url->port != 0, "an address without host or port");
    for (char c : url->host) FUZZ_CHECK(static_cast<unsigned char>(c) > ' ', "a host with a blank or control byte");
    CheckRequest(http::BuildGetRequest(*url, 0));
    CheckRequest(http::BuildGetRequest(*url, 123456789));
  }
}

void CheckChunked(std::string_view body, uint8_t a, uint8_t b) {
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(body.data()), body.size());
  http::ChunkedDecoder whole;
  std::string wholeOut;
  size_t wholeUsed = 0;
  const auto wholeState = whole.Feed(bytes, wholeOut, &wholeUsed);
  FUZZ_CHECK(wholeOut.size() <= body.size(), "more body bytes than came");
  FUZZ_CHECK(wholeUsed <= body.size(), "more bytes used than given");
  if (wholeState == http::ChunkedDecoder::State::kMore) FUZZ_CHECK(wholeUsed == body.size(), "bytes left over");

  http::ChunkedDecoder pieces;
  std::string piecesOut;
  size_t used = 0, at = 0;
  Pieces cut(a, b);
  auto state = http::ChunkedDecoder::State::kMore;
  while (at < body.size() && state == http::ChunkedDecoder::State::kMore) {
    const size_t n = std::min(cut.Next(), body.size() - at);
    size_t got = 0;
    state = pieces.Feed(bytes.subspan(at, n), piecesOut, &got);
    FUZZ_CHECK(got <= n, "more bytes used than given");
    FUZZ_CHECK(state != http::ChunkedDecoder::State::kMore || got == n, "bytes of a piece left over");
    used += got;
    at += n;
  }
  FUZZ_CHECK(state == wholeState, "pieces and the whole body end differently");
  FUZZ_CHECK(piecesOut == wholeOut, "pieces and the whole body decode differently");
  FUZZ_CHECK(used == wholeUsed, "pieces and the whole body end at different bytes");

  // An ended decoder takes nothing more.
  if (state != http::ChunkedDecoder::State::kMore) {
    const uint8_t more[] = {'5', '\r', '\n', 'x', 'x', 'x', 'x', 'x', '\r', '\n'};
    size_t got = 99;
    const std::string before = piecesOut;
    FUZZ_CHECK(pieces.Feed(more, piecesOut, &got) == state && got == 0 && piecesOut == before,
               "an ended decoder went on");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const uint8_t a = data[0], b = data[1];
  const std::string_view response(reinterpret_cast<const char*>(data) + 2, size - 2);

  const http::HeadResult whole = http::ParseResponseHead(response);

  // As the download reads it: everything received so far, after each piece.
  Pieces cut(a, b);
  std::string received;
  http::HeadResult progressive;
  while (received.size() < response.size()) {
    received.append(response.substr(received.size(), cut.Next()));
    progressive = http::ParseResponseHead(received);
    if (progressive.state != http::HeadState::kNeedMore) break;
  }
  FUZZ_CHECK(progressive.state == whole.state, "the head read in pieces ends differently");

  CheckRange(http::ParseContentRange(response));
  if (whole.state != http::HeadState::kDone) return 0;
  const http::ResponseHead& head = whole.head;
  FUZZ_CHECK(SameHead(progressive.head, head), "the head read in pieces differs");
  FUZZ_CHECK(head.size > 0 && head.size <= response.size(), "the head ends outside the bytes");
  FUZZ_CHECK(head.status >= 100 && head.status <= 999, "a status of other than three digits");
  FUZZ_CHECK(head.contentLength >= -1, "a negative length");
  FUZZ_CHECK(!head.chunked || head.contentLength == -1, "a length beside chunked");
  CheckRange(head.contentRange);
  if (!head.location.empty()) CheckRedirect(head.location);

  const std::string_view body = response.substr(head.size);
  CheckChunked(body, a, b);
  return 0;
}
