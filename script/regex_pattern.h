// Turns a pattern written for the Windows scripting regular expressions
// (VBScript's RegExp, the JScript dialect) into one for Boost.Regex's Perl
// syntax with the same meaning, so that the engine does not need to agree
// with that dialect on the constructs where the two differ:
//   "."  any character but a line feed (a carriage return matches)
//   "\s" exactly blank, tab, LF, CR, VT and FF; "\d" ASCII digits; "\w" ASCII
//        letters, digits and "_"; "\b" a boundary of those
//   "^" "$"  text start and end, or with multiline also at line ends
//   "\v" the vertical tab, "\uXXXX" a character, "\cX" a control character
// Anything the dialect does not have ("(?<", "(?i", possessive "*+", ...)
// is refused, as that dialect refuses it.
#pragma once
#include <optional>
#include <string>
#include <string_view>

struct TranslatedPattern {
  std::wstring pattern;  // for boost::wregex, Perl syntax
  // No match of the pattern can hold a line feed, and nothing in it looks at
  // the characters around a match (no anchors, boundaries, lookarounds or
  // classes, which could name a line feed through a range). Its matches can
  // then be searched for line by line with the same result as over the whole
  // text.
  bool lineBound = false;
};

// The Boost pattern, or nothing when the pattern is not one the dialect
// accepts.
std::optional<TranslatedPattern> TranslateScriptPattern(std::wstring_view pattern, bool multiline);
