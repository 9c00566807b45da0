// Reading an HTTP/1.x response as it arrives: the status line and headers,
// then the body, plain or chunked. Pure logic over bytes (no sockets), so it
// can be fed whatever a server sends, a byte at a time or all at once.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace http {

// "Content-Range: bytes first-last/total"; total -1 when the server sent "*".
struct ContentRange {
  int64_t first = 0;
  int64_t last = 0;
  int64_t total = -1;
};

struct ResponseHead {
  int status = 0;              // 200, 206, 302 ...
  int64_t contentLength = -1;  // -1: not given
  bool chunked = false;        // Transfer-Encoding ends in "chunked"
  std::optional<ContentRange> contentRange;
  std::string location;        // as sent, for redirects
  size_t size = 0;             // bytes of the head, the blank line included
};

enum class HeadState { kNeedMore, kDone, kBad };

struct HeadResult {
  HeadState state = HeadState::kNeedMore;
  ResponseHead head;
};

// A head larger than this is refused rather than buffered without end.
inline constexpr size_t kMaxHeadBytes = 64 * 1024;

// Parses the head at the start of `bytes` (everything received so far).
// kNeedMore until the blank line has come; kBad for anything that is not a
// well-formed HTTP/1.x status line and header block, for a Content-Length
// that is not a clean number (or disagrees with another one), and for a head
// beyond kMaxHeadBytes. The body starts at head.size. A Content-Range that
// cannot be read leaves contentRange empty: whether that matters is the
// caller's to judge (it does for a 206).
HeadResult ParseResponseHead(std::string_view bytes);

// "bytes 0-99/1000", "bytes 0-99/*"; nullopt when malformed or last < first.
std::optional<ContentRange> ParseContentRange(std::string_view value);

// Decodes a chunked body (RFC 9112 7.1): chunk sizes in hex with optional
// extensions, CRLF after each chunk, a last chunk of size 0 and optional
// trailer lines. Bare LF is taken for CRLF, as lenient clients do.
class ChunkedDecoder {
 public:
  enum class State { kMore, kDone, kBad };
  // Decodes what `input` holds, appending the body bytes to `out`. Gives
  // kDone once the last chunk and trailers have ended (bytes after that are
  // left unread; `consumed` tells how many were used), kBad on a framing
  // error, else kMore.
  State Feed(std::span<const uint8_t> input, std::string& out, size_t* consumed = nullptr);
  State Current() const { return state_; }

 private:
  enum class Step { kSize, kExtension, kSizeLf, kData, kDataCr, kDataLf, kTrailerStart, kTrailer, kTrailerLf, kEndLf };
  Step step_ = Step::kSize;
  State state_ = State::kMore;
  uint64_t remaining_ = 0;
  int sizeDigits_ = 0;
};

}  // namespace http
