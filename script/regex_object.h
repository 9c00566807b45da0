// Regular expressions for the script page and the command interpreter, with
// the semantics of the Windows scripting RegExp object ("." any character but
// LF, "\s" the six ASCII white-space characters, lazy and greedy repetition,
// global leftmost matching). The matching is Boost.Regex on the text widened
// from GBK (code page 936), so a double-byte character is one character.
//
// Every instance starts COM on the thread that builds it and undoes that
// start when it is disposed (one ComInit, one ComUninit, same thread), so the
// thread's apartment is left as it was found. An instance belongs to its
// thread.
//
// Nothing here throws or shows a message: a pattern that is refused or no
// memory give the failure results (no matches, empty texts); a text too
// complex to match within the work limit keeps the matches found before the
// limit was reached.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class RegexObject {
 public:
  RegexObject() noexcept;  // starts COM on this thread
  // A copy (CloneObject) holds the same results and starts COM on the
  // copying thread, so it is balanced like any built instance.
  RegexObject(const RegexObject& other) noexcept;
  RegexObject& operator=(const RegexObject& other) noexcept;
  ~RegexObject();  // DisposeObject

  // Releases the results and stops COM (once, however often it is called).
  void DisposeObject() noexcept;
  RegexObject CloneObject() const noexcept;

  // Matches `pattern` on `subject` and keeps the matches and a copy of the
  // subject. Options: IgnoreCase is !caseSensitive; Multiline and Global as
  // given; with quote, every "#引号" of the pattern becomes '"'. True when the
  // matching ran (also with no match); false when the pattern is refused or
  // a work limit stopped the matching, in which case the matches found until
  // then are kept (a line that used up its share loses only its own).
  bool FindMatches(std::string_view pattern, std::string_view subject, bool caseSensitive = false,
                   bool multiline = true, bool global = true, bool quote = false) noexcept;
  void NoOp() noexcept {}
  // The pattern set by the last FindMatches; "" before it and after disposal.
  std::string GetPattern() const noexcept;
  // The kept subject with every kept match replaced by `replacement`, in
  // which "$1".."$99", "$&", "$`", "$'" and "$$" stand for the groups, the
  // match, the text before and after it, and "$". "" when there are no
  // results.
  std::string ReplaceMatches(std::string_view replacement) const noexcept;
  int32_t MatchCount() const noexcept;
  // Match i (from 1); "" when out of range. `position`, when given, gets the
  // 1-based byte position of the text in the subject (0 when there is none).
  std::string MatchText(int i, std::size_t* position = nullptr) const noexcept;
  // Group j (from 1) of match i (from 1); "" for a group that took no part.
  std::string SubMatchText(int i, int j, std::size_t* position = nullptr) const noexcept;
  // Number of groups of the pattern when there is a match, else 0.
  int32_t SubMatchCount() const noexcept;

  // A stretch of the widened subject, as the results keep it; `length`
  // kNotMatched for a group that took no part in the match.
  struct Span {
    std::size_t start;
    std::size_t length;
  };
  static constexpr std::size_t kNotMatched = static_cast<std::size_t>(-1);

 private:
  void ClearRegex() noexcept;
  std::string SpanText(const Span& span, std::size_t* position) const;

  bool comCounted_ = false;  // ComInit done, ComUninit still due
  bool comStarted_ = false;  // what that ComInit gave
  bool hasObject_ = false;      // a FindMatches has set a pattern
  bool hasCollection_ = false;  // and its matching ran (to the end, or until a work limit)
  std::string pattern_;
  std::string subject_;
  std::wstring wideSubject_;
  uint32_t groupCount_ = 0;
  // Match k's spans: whole match, then its groups, groupCount_ + 1 per match.
  std::vector<Span> spans_;
};
