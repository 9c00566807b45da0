#include "platform/download/http_response.h"

#include <algorithm>

namespace http {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// A header token character (RFC 9110 5.6.2).
bool IsTokenChar(char c) {
  if (IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
  return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

// A decimal number of at most 18 digits (so it fits int64 with room); no
// sign, no blanks.
std::optional<int64_t> ParseNumber(std::string_view s) {
  if (s.empty() || s.size() > 18) return std::nullopt;
  int64_t n = 0;
  for (char c : s) {
    if (!IsDigit(c)) return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

// The next line of `text` from `pos`, without its CRLF or LF; nullopt when no
// line end has come yet.
std::optional<std::string_view> NextLine(std::string_view text, size_t& pos) {
  size_t lf = text.find('\n', pos);
  if (lf == std::string_view::npos) return std::nullopt;
  std::string_view line = text.substr(pos, lf - pos);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  pos = lf + 1;
  return line;
}

bool ParseStatusLine(std::string_view line, int& status) {
  // "HTTP/1.1 200 OK"; the reason phrase may be empty or missing.
  if (line.size() < 12 || line.substr(0, 5) != "HTTP/" || !IsDigit(line[5]) || line[6] != '.' ||
      !IsDigit(line[7]) || line[8] != ' ') {
    return false;
  }
  std::string_view code = line.substr(9, 3);
  if (!std::all_of(code.begin(), code.end(), IsDigit)) return false;
  if (line.size() > 12 && line[12] != ' ') return false;
  status = (code[0] - '0') * 100 + (code[1] - '0') * 10 + (code[2] - '0');
  return status >= 100;
}

bool LastCodingIsChunked(std::string_view value) {
  size_t comma = value.rfind(',');
  std::string_view last = Trim(comma == std::string_view::npos ? value : value.substr(comma + 1));
  return EqualsNoCase(last, "chunked");
}

}  // namespace

std::optional<ContentRange> ParseContentRange(std::string_view value) {
  value = Trim(value);
  if (value.size() < 6 || !EqualsNoCase(value.substr(0, 6), "bytes ")) return std::nullopt;
  value = Trim(value.substr(6));
  size_t dash = value.find('-');
  size_t slash = value.find('/');
  if (dash == std::string_view::npos || slash == std::string_view::npos || dash > slash) return std::nullopt;
  auto first = ParseNumber(value.substr(0, dash));
  auto last = ParseNumber(value.substr(dash + 1, slash - dash - 1));
  std::string_view totalText = value.substr(slash + 1);
  if (!first || !last || *last < *first) return std::nullopt;
  ContentRange range{*first, *last, -1};
  if (totalText != "*") {
    auto total = ParseNumber(totalText);
    if (!total || *last >= *total) return std::nullopt;
    range.total = *total;
  }
  return range;
}

HeadResult ParseResponseHead(std::string_view bytes) {
  HeadResult result;
  const std::string_view text = bytes.substr(0, std::min(bytes.size(), kMaxHeadBytes));
  size_t pos = 0;
  auto statusLine = NextLine(text, pos);
  if (!statusLine) {
    // A status line that cannot be one is refused before the whole head is in.
    std::string_view start = text.substr(0, std::min<size_t>(text.size(), 5));
    if (std::string_view("HTTP/").substr(0, start.size()) != start) result.state = HeadState::kBad;
    else if (bytes.size() >= kMaxHeadBytes) result.state = HeadState::kBad;
    return result;
  }
  ResponseHead& head = result.head;
  if (!ParseStatusLine(*statusLine, head.status)) {
    result.state = HeadState::kBad;
    return result;
  }
  bool sawLength = false;
  for (;;) {
    auto line = NextLine(text, pos);
    if (!line) {
      if (bytes.size() >= kMaxHeadBytes) result.state = HeadState::kBad;
      return result;  // kNeedMore
    }
    if (line->empty()) break;
    size_t colon = line->find(':');
    // No name, a blank before the colon, or a folded continuation line.
    if (colon == std::string_view::npos || colon == 0) {
      result.state = HeadState::kBad;
      return result;
    }
    std::string_view name = line->substr(0, colon);
    if (!std::all_of(name.begin(), name.end(), IsTokenChar)) {
      result.state = HeadState::kBad;
      return result;
    }
    std::string_view value = Trim(line->substr(colon + 1));
    if (EqualsNoCase(name, "Content-Length")) {
      auto n = ParseNumber(value);
      if (!n || (sawLength && *n != head.contentLength)) {
        result.state = HeadState::kBad;
        return result;
      }
      head.contentLength = *n;
      sawLength = true;
    } else if (EqualsNoCase(name, "Transfer-Encoding")) {
      head.chunked = LastCodingIsChunked(value);
    } else if (EqualsNoCase(name, "Content-Range")) {
      head.contentRange = ParseContentRange(value);
    } else if (EqualsNoCase(name, "Location")) {
      head.location = std::string(value);
    }
  }
  // With a transfer coding the length is the coding's, not Content-Length's.
  if (head.chunked) head.contentLength = -1;
  head.size = pos;
  result.state = HeadState::kDone;
  return result;
}

ChunkedDecoder::State ChunkedDecoder::Feed(std::span<const uint8_t> input, std::string& out, size_t* consumed) {
  size_t i = 0;
  auto fail = [&] {
    state_ = State::kBad;
    if (consumed) *consumed = i;
    return state_;
  };
  while (i < input.size() && state_ == State::kMore) {
    const char c = static_cast<char>(input[i]);
    switch (step_) {
      case Step::kSize: {
        int digit = IsDigit(c) ? c - '0' : (Lower(c) >= 'a' && Lower(c) <= 'f') ? Lower(c) - 'a' + 10 : -1;
        if (digit >= 0) {
          if (++sizeDigits_ > 15) return fail();  // beyond any size we could take
          remaining_ = remaining_ * 16 + static_cast<uint64_t>(digit);
        } else if (sizeDigits_ == 0) {
          return fail();
        } else if (c == ';' || c == ' ' || c == '\t') {
          step_ = Step::kExtension;
        } else if (c == '\r') {
          step_ = Step::kSizeLf;
        } else if (c == '\n') {
          step_ = remaining_ == 0 ? Step::kTrailerStart : Step::kData;
        } else {
          return fail();
        }
        ++i;
        break;
      }
      case Step::kExtension:
        if (c == '\r') step_ = Step::kSizeLf;
        else if (c == '\n') step_ = remaining_ == 0 ? Step::kTrailerStart : Step::kData;
        ++i;
        break;
      case Step::kSizeLf:
        if (c != '\n') return fail();
        step_ = remaining_ == 0 ? Step::kTrailerStart : Step::kData;
        ++i;
        break;
      case Step::kData: {
        size_t take = static_cast<size_t>(std::min<uint64_t>(remaining_, input.size() - i));
        out.append(reinterpret_cast<const char*>(input.data() + i), take);
        i += take;
        remaining_ -= take;
        if (remaining_ == 0) step_ = Step::kDataCr;
        break;
      }
      case Step::kDataCr:
        if (c == '\r') step_ = Step::kDataLf;
        else if (c == '\n') step_ = Step::kSize, sizeDigits_ = 0;
        else return fail();
        ++i;
        break;
      case Step::kDataLf:
        if (c != '\n') return fail();
        step_ = Step::kSize;
        sizeDigits_ = 0;
        ++i;
        break;
      case Step::kTrailerStart:
        if (c == '\r') step_ = Step::kEndLf;
        else if (c == '\n') state_ = State::kDone;
        else step_ = Step::kTrailer;
        ++i;
        break;
      case Step::kTrailer:
        if (c == '\r') step_ = Step::kTrailerLf;
        else if (c == '\n') step_ = Step::kTrailerStart;
        ++i;
        break;
      case Step::kTrailerLf:
        if (c != '\n') return fail();
        step_ = Step::kTrailerStart;
        ++i;
        break;
      case Step::kEndLf:
        if (c != '\n') return fail();
        state_ = State::kDone;
        ++i;
        break;
    }
  }
  if (consumed) *consumed = i;
  return state_;
}

}  // namespace http
