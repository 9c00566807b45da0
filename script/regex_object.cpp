#include "script/regex_object.h"

// Boost's own C++-locale traits: the Win32 ones would pull the system's
// headers into this platform-free file.
#ifndef BOOST_REGEX_USE_CPP_LOCALE
#define BOOST_REGEX_USE_CPP_LOCALE
#endif
#include <boost/regex.hpp>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <limits>

#include "platform/com_apartment.h"
#include "platform/gbk.h"
#include "script/regex_pattern.h"
#include "platform/gbk_literal.h"

namespace {

// Work limits of one FindMatches, in steps of the engine over the subject.
// A backtracking engine can take a time that grows with the square or the
// cube of a line's length, and script text is the player's, so the matching
// of one subject gets a budget that grows with its length: ordinary scripts
// take 2 to 15 steps per character. A subject that needs more stops the
// search where the budget ran out instead of holding its thread (a step
// costs about 20 ns in the optimised program under Wine: half a second for
// the base, under two seconds for a 1 MB subject); the matches found before
// that point stay.
constexpr std::ptrdiff_t kBaseSteps = 30'000'000;
constexpr std::ptrdiff_t kStepsPerChar = 64;
// A pattern searched line by line gives each line a share of its own, so
// that one line that exhausts it (a run of "(" without any ")" costs about
// its length squared under the script pattern) loses only its own matches,
// and the lines after it are still searched while the whole budget lasts.
constexpr std::ptrdiff_t kLineBaseSteps = 1'000'000;

std::ptrdiff_t StepBudget(std::ptrdiff_t base, std::ptrdiff_t length) {
  constexpr std::ptrdiff_t kMax = std::numeric_limits<std::ptrdiff_t>::max();
  return length > (kMax - base) / kStepsPerChar ? kMax : base + length * kStepsPerChar;
}

struct BudgetSpent {};

// The quote option: every "#引号" of the pattern becomes '"', case-sensitive,
// found only where a character begins (a byte from 0x80 up goes together
// with the byte after it), as the run time's replace finds it.
std::string QuotedPattern(std::string_view pattern) {
  constexpr std::string_view kMark = "#引号"_gbk;
  std::string out;
  out.reserve(pattern.size());
  for (std::size_t p = 0; p < pattern.size();) {
    if (pattern.substr(p).starts_with(kMark)) {
      out += '"';
      p += kMark.size();
      continue;
    }
    const std::size_t step = std::min<std::size_t>(static_cast<unsigned char>(pattern[p]) >= 0x80 ? 2 : 1,
                                                   pattern.size() - p);
    out.append(pattern.substr(p, step));
    p += step;
  }
  return out;
}

// A pointer into the widened subject that charges every move to a budget and
// throws BudgetSpent when it is used up. The engine unwinds its own state on
// any exception, and FindMatches catches it.
class BudgetIterator {
 public:
  using iterator_category = std::random_access_iterator_tag;
  using value_type = wchar_t;
  using difference_type = std::ptrdiff_t;
  using pointer = const wchar_t*;
  using reference = const wchar_t&;

  BudgetIterator() = default;
  BudgetIterator(const wchar_t* p, std::ptrdiff_t* budget) : p_(p), budget_(budget) {}

  const wchar_t* get() const { return p_; }
  reference operator*() const { return *p_; }
  pointer operator->() const { return p_; }
  reference operator[](difference_type n) const { return p_[n]; }

  BudgetIterator& operator++() {
    ++p_;
    Spend(1);
    return *this;
  }
  BudgetIterator operator++(int) {
    BudgetIterator old = *this;
    ++*this;
    return old;
  }
  BudgetIterator& operator--() {
    --p_;
    Spend(1);
    return *this;
  }
  BudgetIterator operator--(int) {
    BudgetIterator old = *this;
    --*this;
    return old;
  }
  BudgetIterator& operator+=(difference_type n) {
    p_ += n;
    Spend(n < 0 ? -n : n);
    return *this;
  }
  BudgetIterator& operator-=(difference_type n) { return *this += -n; }
  friend BudgetIterator operator+(BudgetIterator it, difference_type n) { return it += n; }
  friend BudgetIterator operator+(difference_type n, BudgetIterator it) { return it += n; }
  friend BudgetIterator operator-(BudgetIterator it, difference_type n) { return it -= n; }
  friend difference_type operator-(const BudgetIterator& a, const BudgetIterator& b) {
    return a.p_ - b.p_;
  }
  friend bool operator==(const BudgetIterator& a, const BudgetIterator& b) { return a.p_ == b.p_; }
  friend auto operator<=>(const BudgetIterator& a, const BudgetIterator& b) { return a.p_ <=> b.p_; }

 private:
  void Spend(difference_type n) {
    if (budget_ && (*budget_ -= n) < 0) throw BudgetSpent{};
  }

  const wchar_t* p_ = nullptr;
  std::ptrdiff_t* budget_ = nullptr;
};

// Appends the spans of match `m` (whole match, then each group).
void AppendSpans(const boost::match_results<BudgetIterator>& m, const wchar_t* begin, uint32_t groups,
                 std::vector<RegexObject::Span>& spans) {
  for (uint32_t k = 0; k <= groups; ++k) {
    const auto& sub = m[static_cast<int>(k)];
    if (sub.matched) {
      spans.push_back({static_cast<std::size_t>(sub.first.get() - begin),
                       static_cast<std::size_t>(sub.second.get() - sub.first.get())});
    } else {
      spans.push_back({0, RegexObject::kNotMatched});
    }
  }
}

// Every match of `re` in `wide`, leftmost first, each search starting where
// the previous match ended. False when a work limit stopped the search
// early; the matches found until then are in `spans` all the same.
//
// A line-bound pattern is searched one line at a time, the search ending at
// the line's LF. Besides giving each line its own budget, this keeps a
// search linear on a long line that holds no match: searched over the whole
// text, the script pattern's leading "(.*?)" gives up at the line's LF
// without telling the engine how far it got, so the engine tries again from
// the next character, and the line costs its length squared (a pasted line of
// some thousand characters without "(" then used up the whole budget). Ended
// at the LF, the same search runs into the end of its range instead, which
// the engine takes as "no start within this line can match", and it moves on
// after one pass.
bool Search(const boost::wregex& re, std::wstring_view wide, bool lineByLine, bool global, uint32_t groups,
            std::vector<RegexObject::Span>& spans) {
  const wchar_t* begin = wide.data();
  const auto size = static_cast<std::ptrdiff_t>(wide.size());
  std::ptrdiff_t total = StepBudget(kBaseSteps, size);
  std::ptrdiff_t lineLeft = total;
  std::ptrdiff_t lineEnd = -1;  // the LF (or the text's end) that ends the current line
  bool finished = true;
  boost::match_results<BudgetIterator> m;
  std::ptrdiff_t pos = 0;
  while (pos <= size) {
    std::ptrdiff_t to = size;
    if (lineByLine) {
      if (lineEnd < pos) {
        const std::size_t lf = wide.find(L'\n', static_cast<std::size_t>(pos));
        lineEnd = lf == std::wstring_view::npos ? size : static_cast<std::ptrdiff_t>(lf);
        lineLeft = StepBudget(kLineBaseSteps, lineEnd - pos);
      }
      to = lineEnd;
    }
    std::ptrdiff_t budget = std::min(total, lineLeft);
    const std::ptrdiff_t before = budget;
    bool found = false;
    bool stopped = false;
    try {
      auto flags = boost::match_default;
      if (pos > 0) flags |= boost::match_prev_avail;
      found = boost::regex_search(BudgetIterator(begin + pos, &budget), BudgetIterator(begin + to, &budget), m, re,
                                  flags, BudgetIterator(begin, &budget));
    } catch (...) {
      // The budget, or the engine's own limits (complexity, stack).
      stopped = true;
    }
    const std::ptrdiff_t used = before - budget;
    total -= used;
    lineLeft -= used;
    if (stopped) {
      finished = false;
      // What the line still held is lost; the next line gets its share.
      if (!lineByLine || total <= 0 || lineEnd >= size) break;
      pos = lineEnd + 1;
      continue;
    }
    if (!found) {
      if (!lineByLine || to >= size) break;
      pos = to + 1;
      continue;
    }
    AppendSpans(m, begin, groups, spans);
    if (!global) break;
    // As the scripting engine does: after an empty match the next search
    // starts one character further on.
    const std::ptrdiff_t end = m[0].second.get() - begin;
    pos = m[0].first.get() == m[0].second.get() ? end + 1 : end;
  }
  return finished;
}

}  // namespace

RegexObject::RegexObject() noexcept {
  comStarted_ = ComInit();
  comCounted_ = true;
}

RegexObject::RegexObject(const RegexObject& other) noexcept : RegexObject() { *this = other; }

RegexObject& RegexObject::operator=(const RegexObject& other) noexcept {
  if (this == &other) return *this;
  try {
    hasObject_ = other.hasObject_;
    hasCollection_ = other.hasCollection_;
    pattern_ = other.pattern_;
    subject_ = other.subject_;
    wideSubject_ = other.wideSubject_;
    groupCount_ = other.groupCount_;
    spans_ = other.spans_;
  } catch (...) {
    hasObject_ = hasCollection_ = false;
    pattern_.clear();
    subject_.clear();
    wideSubject_.clear();
    spans_.clear();
    groupCount_ = 0;
  }
  return *this;
}

RegexObject::~RegexObject() { DisposeObject(); }

void RegexObject::DisposeObject() noexcept {
  ClearRegex();
  std::vector<Span>().swap(spans_);
  std::string().swap(pattern_);
  std::string().swap(subject_);
  std::wstring().swap(wideSubject_);
}

void RegexObject::ClearRegex() noexcept {
  hasObject_ = false;
  hasCollection_ = false;
  pattern_.clear();
  subject_.clear();
  wideSubject_.clear();
  spans_.clear();
  groupCount_ = 0;
  if (comCounted_) {
    comCounted_ = false;
    ComUninit(comStarted_);
  }
}

RegexObject RegexObject::CloneObject() const noexcept { return RegexObject(*this); }

bool RegexObject::FindMatches(std::string_view pattern, std::string_view subject, bool caseSensitive,
                              bool multiline, bool global, bool quote) noexcept {
  hasObject_ = false;
  hasCollection_ = false;
  spans_.clear();
  groupCount_ = 0;
  try {
    pattern_ = quote ? QuotedPattern(pattern) : std::string(pattern);
    hasObject_ = true;
    std::wstring wide = GbkToWide(subject);

    const std::optional<TranslatedPattern> translated = TranslateScriptPattern(GbkToWide(pattern_), multiline);
    if (!translated) return false;
    boost::wregex::flag_type syntax = boost::regex_constants::perl;
    if (!caseSensitive) syntax = syntax | boost::regex_constants::icase;
    const boost::wregex re(translated->pattern, syntax);
    const uint32_t groups = static_cast<uint32_t>(re.mark_count());

    std::vector<Span> spans;
    const bool finished = Search(re, wide, translated->lineBound, global, groups, spans);
    subject_ = std::string(subject);
    wideSubject_ = std::move(wide);
    spans_ = std::move(spans);
    groupCount_ = groups;
    hasCollection_ = true;
    return finished;
  } catch (...) {
    // boost::regex_error (a refused pattern), std::bad_alloc: the failure
    // results.
    spans_.clear();
    groupCount_ = 0;
    hasCollection_ = false;
    return false;
  }
}

std::string RegexObject::GetPattern() const noexcept {
  try {
    return hasObject_ ? pattern_ : std::string();
  } catch (...) {
    return {};
  }
}

int32_t RegexObject::MatchCount() const noexcept {
  if (!hasCollection_) return 0;
  return static_cast<int32_t>(spans_.size() / (groupCount_ + 1));
}

int32_t RegexObject::SubMatchCount() const noexcept {
  return MatchCount() > 0 ? static_cast<int32_t>(groupCount_) : 0;
}

std::string RegexObject::SpanText(const Span& span, std::size_t* position) const {
  if (span.length == kNotMatched) {
    if (position) *position = 0;
    return {};
  }
  if (position) {
    *position = WideToGbk(std::wstring_view(wideSubject_).substr(0, span.start)).size() + 1;
  }
  return WideToGbk(std::wstring_view(wideSubject_).substr(span.start, span.length));
}

std::string RegexObject::MatchText(int i, std::size_t* position) const noexcept {
  if (position) *position = 0;
  try {
    if (i < 1 || i > MatchCount()) return {};
    return SpanText(spans_[static_cast<std::size_t>(i - 1) * (groupCount_ + 1)], position);
  } catch (...) {
    return {};
  }
}

std::string RegexObject::SubMatchText(int i, int j, std::size_t* position) const noexcept {
  if (position) *position = 0;
  try {
    if (i < 1 || i > MatchCount() || j < 1 || static_cast<uint32_t>(j) > groupCount_) return {};
    return SpanText(spans_[static_cast<std::size_t>(i - 1) * (groupCount_ + 1) + static_cast<std::size_t>(j)],
                    position);
  } catch (...) {
    return {};
  }
}

std::string RegexObject::ReplaceMatches(std::string_view replacement) const noexcept {
  try {
    if (!hasCollection_) return {};
    const std::wstring with = GbkToWide(replacement);
    const std::wstring_view subject = wideSubject_;
    const std::size_t stride = groupCount_ + 1;
    std::wstring out;
    out.reserve(subject.size());
    std::size_t done = 0;
    for (std::size_t m = 0; m < spans_.size(); m += stride) {
      const Span& whole = spans_[m];
      out.append(subject.substr(done, whole.start - done));
      auto group = [&](std::size_t g) {
        const Span& s = spans_[m + g];
        if (s.length != kNotMatched) out.append(subject.substr(s.start, s.length));
      };
      for (std::size_t k = 0; k < with.size(); ++k) {
        const wchar_t c = with[k];
        if (c != L'$' || k + 1 >= with.size()) {
          out += c;
          continue;
        }
        const wchar_t n = with[k + 1];
        if (n == L'$') {
          out += L'$';
          ++k;
        } else if (n == L'&') {
          group(0);
          ++k;
        } else if (n == L'`') {
          out.append(subject.substr(0, whole.start));
          ++k;
        } else if (n == L'\'') {
          out.append(subject.substr(whole.start + whole.length));
          ++k;
        } else if (n >= L'0' && n <= L'9') {
          // "$nn" when that group exists, else "$n", else a plain "$".
          std::size_t g1 = static_cast<std::size_t>(n - L'0');
          if (k + 2 < with.size() && with[k + 2] >= L'0' && with[k + 2] <= L'9') {
            std::size_t g2 = g1 * 10 + static_cast<std::size_t>(with[k + 2] - L'0');
            if (g2 >= 1 && g2 <= groupCount_) {
              group(g2);
              k += 2;
              continue;
            }
          }
          if (g1 >= 1 && g1 <= groupCount_) {
            group(g1);
            ++k;
          } else {
            out += c;
          }
        } else {
          out += c;
        }
      }
      done = whole.start + whole.length;
    }
    out.append(subject.substr(done));
    return WideToGbk(out);
  } catch (...) {
    return {};
  }
}
