#include "script/regex_pattern.h"

#include <cwchar>

namespace {

// Character sets written out in code points, so that the engine's locale
// and its Unicode classes play no part.
constexpr std::wstring_view kSpaceSet = L"\\x{9}-\\x{D}\\x{20}";  // HT LF VT FF CR, blank
constexpr std::wstring_view kNotSpaceSet = L"\\x{0}-\\x{8}\\x{E}-\\x{1F}\\x{21}-\\x{FFFF}";
constexpr std::wstring_view kDigitSet = L"0-9";
constexpr std::wstring_view kNotDigitSet = L"\\x{0}-\\x{2F}\\x{3A}-\\x{FFFF}";
constexpr std::wstring_view kWordSet = L"0-9A-Za-z_";
constexpr std::wstring_view kNotWordSet = L"\\x{0}-\\x{2F}\\x{3A}-\\x{40}\\x{5B}-\\x{5E}\\x{60}\\x{7B}-\\x{FFFF}";
// Line terminators for "^" and "$" in multiline mode.
constexpr std::wstring_view kLineEnds = L"\\n\\r\\x{2028}\\x{2029}";

int HexValue(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  return -1;
}

bool IsAsciiLetter(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); }

class Translator {
 public:
  Translator(std::wstring_view pattern, bool multiline) : p_(pattern), multiline_(multiline) {}

  std::optional<TranslatedPattern> Run() {
    CountGroups();
    while (i_ < p_.size()) {
      if (!Step()) return std::nullopt;
    }
    return TranslatedPattern{out_, lineBound_};
  }

 private:
  // Capturing groups of the pattern, to tell a back reference from an octal
  // escape as the dialect does.
  void CountGroups() {
    bool inClass = false;
    for (std::size_t k = 0; k < p_.size(); ++k) {
      const wchar_t c = p_[k];
      if (c == L'\\') {
        ++k;
      } else if (inClass) {
        if (c == L']') inClass = false;
      } else if (c == L'[') {
        inClass = true;
        if (k + 1 < p_.size() && p_[k + 1] == L'^') ++k;
        if (k + 1 < p_.size() && p_[k + 1] == L']') ++k;
      } else if (c == L'(' && !(k + 1 < p_.size() && p_[k + 1] == L'?')) {
        ++groups_;
      }
    }
  }

  void EmitChar(unsigned long code) {
    if (code == L'\n') lineBound_ = false;
    wchar_t buffer[24];
    std::swprintf(buffer, 24, L"\\x{%lX}", code);
    out_ += buffer;
  }

  bool Peek(wchar_t c, std::size_t ahead = 0) const {
    return i_ + ahead < p_.size() && p_[i_ + ahead] == c;
  }

  // Reads "\x", "\u", "\c", octal and identity escapes that stand for one
  // character (i_ on the character after the backslash). Returns false when
  // the escape is not one of those.
  bool CharEscape(unsigned long& code) {
    const wchar_t c = p_[i_];
    switch (c) {
      case L'n': code = 0x0A; ++i_; return true;
      case L'r': code = 0x0D; ++i_; return true;
      case L't': code = 0x09; ++i_; return true;
      case L'f': code = 0x0C; ++i_; return true;
      case L'v': code = 0x0B; ++i_; return true;
      case L'x':
        if (i_ + 2 < p_.size() && HexValue(p_[i_ + 1]) >= 0 && HexValue(p_[i_ + 2]) >= 0) {
          code = static_cast<unsigned long>(HexValue(p_[i_ + 1]) * 16 + HexValue(p_[i_ + 2]));
          i_ += 3;
          return true;
        }
        code = L'x';
        ++i_;
        return true;
      case L'u':
        if (i_ + 4 < p_.size() && HexValue(p_[i_ + 1]) >= 0 && HexValue(p_[i_ + 2]) >= 0 &&
            HexValue(p_[i_ + 3]) >= 0 && HexValue(p_[i_ + 4]) >= 0) {
          code = 0;
          for (int k = 1; k <= 4; ++k) code = code * 16 + static_cast<unsigned long>(HexValue(p_[i_ + k]));
          i_ += 5;
          return true;
        }
        code = L'u';
        ++i_;
        return true;
      case L'c':
        if (i_ + 1 < p_.size() && IsAsciiLetter(p_[i_ + 1])) {
          code = static_cast<unsigned long>(p_[i_ + 1]) % 32;
          i_ += 2;
          return true;
        }
        // A "\c" without a letter is a backslash; the "c" follows as itself.
        code = L'\\';
        return true;
      default:
        break;
    }
    if (c >= L'0' && c <= L'7') {
      // Octal, up to three digits and at most 0377.
      code = 0;
      int digits = 0;
      while (digits < 3 && i_ < p_.size() && p_[i_] >= L'0' && p_[i_] <= L'7') {
        const unsigned long next = code * 8 + static_cast<unsigned long>(p_[i_] - L'0');
        if (next > 0377) break;
        code = next;
        ++i_;
        ++digits;
      }
      return true;
    }
    if (c == L'd' || c == L'D' || c == L's' || c == L'S' || c == L'w' || c == L'W' || c == L'b' ||
        c == L'B') {
      return false;
    }
    code = static_cast<unsigned long>(c);  // identity escape
    ++i_;
    return true;
  }

  bool Step() {
    const wchar_t c = p_[i_];
    switch (c) {
      case L'\\': return Escape();
      case L'.': ++i_; out_ += L"[^\\n]"; return Quantifier();
      case L'[': return Class();
      case L'(':
        ++i_;
        if (Peek(L'?')) {
          if (!(Peek(L':', 1) || Peek(L'=', 1) || Peek(L'!', 1))) return false;
          if (!Peek(L':', 1)) lineBound_ = false;  // a lookahead
          out_ += L"(?";
          out_ += p_[i_ + 1];
          i_ += 2;
        } else {
          out_ += L'(';
        }
        return true;
      case L')': ++i_; out_ += L')'; return Quantifier();
      case L'|': ++i_; out_ += L'|'; return true;
      case L'^':
        ++i_;
        lineBound_ = false;
        if (multiline_) {
          out_ += L"(?<![^";
          out_ += kLineEnds;
          out_ += L"])";
        } else {
          out_ += L"\\A";
        }
        return true;
      case L'$':
        ++i_;
        lineBound_ = false;
        if (multiline_) {
          out_ += L"(?![^";
          out_ += kLineEnds;
          out_ += L"])";
        } else {
          out_ += L"\\z";
        }
        return true;
      case L'*': case L'+': case L'?':
        // Nothing to repeat: the engine refuses it as the dialect does.
        return false;
      case L'{':
        if (QuantifierBraces()) return false;  // a bound with nothing before it
        ++i_;
        EmitChar(L'{');
        return Quantifier();
      default:
        ++i_;
        EmitChar(static_cast<unsigned long>(c));
        return Quantifier();
    }
  }

  // Length of a "{n}", "{n,}" or "{n,m}" at i_, 0 when there is none (then
  // "{" is an ordinary character).
  std::size_t QuantifierBraces() const {
    std::size_t k = i_ + 1;
    auto digits = [&] {
      const std::size_t from = k;
      while (k < p_.size() && p_[k] >= L'0' && p_[k] <= L'9') ++k;
      return k > from;
    };
    if (!digits()) return 0;
    if (k < p_.size() && p_[k] == L',') {
      ++k;
      digits();
    }
    if (k < p_.size() && p_[k] == L'}') return k + 1 - i_;
    return 0;
  }

  // An optional quantifier after an atom, with its lazy mark.
  bool Quantifier() {
    if (i_ >= p_.size()) return true;
    const wchar_t c = p_[i_];
    if (c == L'*' || c == L'+' || c == L'?') {
      out_ += c;
      ++i_;
    } else if (c == L'{') {
      const std::size_t n = QuantifierBraces();
      if (n == 0) return true;
      out_.append(p_.substr(i_, n));
      i_ += n;
    } else {
      return true;
    }
    if (Peek(L'?')) {
      out_ += L'?';
      ++i_;
    }
    // A second quantifier ("a**", "a*+", "a{2}{3}") is refused by the dialect.
    if (i_ < p_.size() && (p_[i_] == L'*' || p_[i_] == L'+' || p_[i_] == L'?' ||
                           (p_[i_] == L'{' && QuantifierBraces() > 0))) {
      return false;
    }
    return true;
  }

  bool Escape() {
    ++i_;
    if (i_ >= p_.size()) return false;  // a trailing backslash
    const wchar_t c = p_[i_];
    auto set = [&](std::wstring_view s, bool negate) {
      // \s, \D and \W take a line feed.
      if (s == kSpaceSet ? !negate : negate) lineBound_ = false;
      out_ += negate ? L"[^" : L"[";
      out_ += s;
      out_ += L']';
      ++i_;
    };
    switch (c) {
      case L'd': set(kDigitSet, false); return Quantifier();
      case L'D': set(kDigitSet, true); return Quantifier();
      case L's': set(kSpaceSet, false); return Quantifier();
      case L'S': set(kSpaceSet, true); return Quantifier();
      case L'w': set(kWordSet, false); return Quantifier();
      case L'W': set(kWordSet, true); return Quantifier();
      case L'b':
        ++i_;
        lineBound_ = false;
        out_ += L"(?:(?<=[0-9A-Za-z_])(?![0-9A-Za-z_])|(?<![0-9A-Za-z_])(?=[0-9A-Za-z_]))";
        return true;
      case L'B':
        ++i_;
        lineBound_ = false;
        out_ += L"(?:(?<=[0-9A-Za-z_])(?=[0-9A-Za-z_])|(?<![0-9A-Za-z_])(?![0-9A-Za-z_]))";
        return true;
      default: break;
    }
    if (c >= L'1' && c <= L'9') {
      // A back reference when a group of that number exists, else octal.
      std::size_t k = i_;
      unsigned long n = 0;
      while (k < p_.size() && p_[k] >= L'0' && p_[k] <= L'9' && n < 100000) {
        n = n * 10 + static_cast<unsigned long>(p_[k] - L'0');
        ++k;
      }
      if (n <= static_cast<unsigned long>(groups_)) {
        out_ += L"\\g{" + std::to_wstring(n) + L"}";
        i_ = k;
        return Quantifier();
      }
      if (c >= L'8') {
        ++i_;
        EmitChar(c);
        return Quantifier();
      }
    }
    unsigned long code = 0;
    if (!CharEscape(code)) return false;
    EmitChar(code);
    return Quantifier();
  }

  bool Class() {
    ++i_;
    lineBound_ = false;
    bool negate = false;
    if (Peek(L'^')) {
      negate = true;
      ++i_;
    }
    if (Peek(L']')) {
      // "[]" matches nothing, "[^]" any character.
      ++i_;
      out_ += negate ? L"[\\x{0}-\\x{FFFF}]" : L"(?!)";
      return Quantifier();
    }
    out_ += negate ? L"[^" : L"[";
    bool afterSet = false;  // a "-" next to "\d" and the like is a plain "-"
    while (true) {
      if (i_ >= p_.size()) return false;  // no closing "]"
      const wchar_t c = p_[i_];
      if (c == L']') {
        ++i_;
        break;
      }
      if (c == L'-') {
        if (afterSet || BeforeSetEscape()) {
          EmitChar(L'-');
        } else {
          out_ += L'-';
        }
        afterSet = false;
        ++i_;
        continue;
      }
      afterSet = false;
      if (c != L'\\') {
        EmitChar(static_cast<unsigned long>(c));
        ++i_;
        continue;
      }
      ++i_;
      if (i_ >= p_.size()) return false;
      const wchar_t e = p_[i_];
      std::wstring_view set;
      switch (e) {
        case L'd': set = kDigitSet; break;
        case L'D': set = kNotDigitSet; break;
        case L's': set = kSpaceSet; break;
        case L'S': set = kNotSpaceSet; break;
        case L'w': set = kWordSet; break;
        case L'W': set = kNotWordSet; break;
        case L'b': ++i_; EmitChar(0x08); continue;  // backspace inside a class
        case L'B': ++i_; EmitChar(L'B'); continue;
        default: break;
      }
      if (!set.empty()) {
        out_ += set;
        afterSet = true;
        ++i_;
        continue;
      }
      unsigned long code = 0;
      if (e >= L'8' && e <= L'9') {
        code = e;
        ++i_;
      } else if (!CharEscape(code)) {
        return false;
      }
      EmitChar(code);
    }
    out_ += L']';
    return Quantifier();
  }

  // Whether the "-" at i_ stands before a class escape such as "\d".
  bool BeforeSetEscape() const {
    if (!(i_ + 2 < p_.size() && p_[i_ + 1] == L'\\')) return false;
    const wchar_t e = p_[i_ + 2];
    return e == L'd' || e == L'D' || e == L's' || e == L'S' || e == L'w' || e == L'W';
  }

  std::wstring_view p_;
  bool multiline_;
  std::size_t i_ = 0;
  int groups_ = 0;
  std::wstring out_;
  bool lineBound_ = true;
};

}  // namespace

std::optional<TranslatedPattern> TranslateScriptPattern(std::wstring_view pattern, bool multiline) {
  return Translator(pattern, multiline).Run();
}
