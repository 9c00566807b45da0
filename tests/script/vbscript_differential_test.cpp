// RegexObject against the system's scripting RegExp object ("VBScript.RegExp",
// here Wine's), driven by name through IDispatch as a script host would: the
// same matches, groups and replacements for the program's two patterns, on a
// table of script texts and on generated ones.
#include <gtest/gtest.h>

#include <objbase.h>
#include <oleauto.h>
#include <windows.h>

#include <iostream>
#include <random>
#include <thread>

#include "platform/com_apartment.h"
#include "platform/gbk.h"
#include "script/regex_object.h"
#include "platform/gbk_literal.h"

namespace {

const char kCallPattern[] = "(.*?)\\((.*?)\\)";
const char kBlankLinePattern[] = "\\n\\s*\\r";

// --- a small IDispatch client ---------------------------------------------

class Variant {
 public:
  Variant() { VariantInit(&v_); }
  ~Variant() { VariantClear(&v_); }
  Variant(const Variant&) = delete;
  Variant& operator=(const Variant&) = delete;
  VARIANT* get() { return &v_; }
  const VARIANT& operator*() const { return v_; }

  static void Bool(VARIANT& v, bool b) {
    VariantInit(&v);
    v.vt = VT_BOOL;
    v.boolVal = b ? VARIANT_TRUE : VARIANT_FALSE;
  }
  static void Text(VARIANT& v, const std::wstring& s) {
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocStringLen(s.data(), static_cast<UINT>(s.size()));
  }
  static void Int(VARIANT& v, int n) {
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = n;
  }

 private:
  VARIANT v_;
};

class Dispatch {
 public:
  Dispatch() = default;
  explicit Dispatch(IDispatch* p) : p_(p) {}
  Dispatch(Dispatch&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  Dispatch& operator=(Dispatch&& o) noexcept {
    if (this != &o) {
      Reset();
      p_ = std::exchange(o.p_, nullptr);
    }
    return *this;
  }
  ~Dispatch() { Reset(); }
  explicit operator bool() const { return p_ != nullptr; }

  // Calls a member by name; `args` in their natural order.
  HRESULT Invoke(const wchar_t* name, WORD flags, std::vector<VARIANT> args, VARIANT* result) const {
    if (!p_) return E_POINTER;
    DISPID id = 0;
    LPOLESTR n = const_cast<LPOLESTR>(name);
    HRESULT hr = p_->GetIDsOfNames(IID_NULL, &n, 1, LOCALE_USER_DEFAULT, &id);
    if (SUCCEEDED(hr)) {
      std::reverse(args.begin(), args.end());  // IDispatch takes them last first
      DISPPARAMS params{args.data(), nullptr, static_cast<UINT>(args.size()), 0};
      DISPID put = DISPID_PROPERTYPUT;
      if (flags & DISPATCH_PROPERTYPUT) {
        params.rgdispidNamedArgs = &put;
        params.cNamedArgs = 1;
      }
      hr = p_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result, nullptr, nullptr);
    }
    for (VARIANT& v : args) VariantClear(&v);
    return hr;
  }
  bool Put(const wchar_t* name, VARIANT value) const {
    return SUCCEEDED(Invoke(name, DISPATCH_PROPERTYPUT, {value}, nullptr));
  }
  // A property or method result.
  bool Get(const wchar_t* name, std::vector<VARIANT> args, Variant& out) const {
    return SUCCEEDED(Invoke(name, DISPATCH_PROPERTYGET | DISPATCH_METHOD, std::move(args), out.get()));
  }
  Dispatch GetObject(const wchar_t* name, std::vector<VARIANT> args = {}) const {
    Variant v;
    if (!Get(name, std::move(args), v) || (*v).vt != VT_DISPATCH || !(*v).pdispVal) return {};
    (*v).pdispVal->AddRef();
    return Dispatch((*v).pdispVal);
  }
  int GetInt(const wchar_t* name) const {
    Variant v;
    if (!Get(name, {}, v) || FAILED(VariantChangeType(v.get(), v.get(), 0, VT_I4))) return -1;
    return (*v).lVal;
  }
  // A text as GBK; `present` false for an empty variant (a group that took
  // no part).
  std::string GetText(const wchar_t* name, std::vector<VARIANT> args = {}) const {
    Variant v;
    if (!Get(name, std::move(args), v)) return "<error>";
    if ((*v).vt == VT_EMPTY) return {};
    if (FAILED(VariantChangeType(v.get(), v.get(), 0, VT_BSTR))) return "<not text>";
    return WideToGbk(std::wstring((*v).bstrVal, SysStringLen((*v).bstrVal)));
  }

 private:
  void Reset() {
    if (p_) p_->Release();
    p_ = nullptr;
  }
  IDispatch* p_ = nullptr;
};

Dispatch CreateRegExp() {
  CLSID clsid;
  if (FAILED(CLSIDFromProgID(L"VBScript.RegExp", &clsid))) return {};
  IDispatch* p = nullptr;
  if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IDispatch, reinterpret_cast<void**>(&p)))) {
    return {};
  }
  return Dispatch(p);
}

// What one engine found: every match as its value and groups, and the text
// with every match replaced.
struct Outcome {
  std::vector<std::vector<std::string>> matches;
  std::string replaced;
  bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Outcome& o) {
  auto show = [&](const std::string& s) {
    os << '"';
    for (unsigned char c : s) {
      if (c == '\r') os << "\\r";
      else if (c == '\n') os << "\\n";
      else if (c < 0x20) os << "\\x" << std::hex << int(c) << std::dec;
      else os << c;
    }
    os << '"';
  };
  for (const auto& m : o.matches) {
    os << "[";
    for (const auto& s : m) { show(s); os << " "; }
    os << "] ";
  }
  os << "replaced ";
  show(o.replaced);
  return os;
}

Outcome SystemOutcome(const std::string& pattern, const std::string& text, const std::string& replacement) {
  Outcome out;
  Dispatch re = CreateRegExp();
  if (!re) {
    ADD_FAILURE() << "VBScript.RegExp cannot be created";
    return out;
  }
  VARIANT v;
  // The defaults of FindMatches: case ignored, multiline, global.
  Variant::Bool(v, true);
  re.Put(L"IgnoreCase", v);
  Variant::Bool(v, true);
  re.Put(L"Multiline", v);
  Variant::Bool(v, true);
  re.Put(L"Global", v);
  Variant::Text(v, GbkToWide(pattern));
  re.Put(L"Pattern", v);
  VARIANT subject;
  Variant::Text(subject, GbkToWide(text));
  Dispatch matches = re.GetObject(L"Execute", {subject});
  if (!matches) {
    out.replaced = "<no collection>";
    return out;
  }
  const int count = matches.GetInt(L"Count");
  for (int i = 0; i < count; ++i) {
    VARIANT index;
    Variant::Int(index, i);
    Dispatch match = matches.GetObject(L"Item", {index});
    std::vector<std::string> found = {match.GetText(L"Value")};
    Dispatch groups = match.GetObject(L"SubMatches");
    const int groupCount = groups.GetInt(L"Count");
    for (int j = 0; j < groupCount; ++j) {
      VARIANT g;
      Variant::Int(g, j);
      found.push_back(groups.GetText(L"Item", {g}));
    }
    out.matches.push_back(std::move(found));
  }
  VARIANT s, r;
  Variant::Text(s, GbkToWide(text));
  Variant::Text(r, GbkToWide(replacement));
  out.replaced = re.GetText(L"Replace", {s, r});
  return out;
}

Outcome OurOutcome(const std::string& pattern, const std::string& text, const std::string& replacement) {
  Outcome out;
  RegexObject regex;
  EXPECT_TRUE(regex.FindMatches(pattern, text)) << text;
  for (int i = 1; i <= regex.MatchCount(); ++i) {
    std::vector<std::string> found = {regex.MatchText(i)};
    for (int j = 1; j <= regex.SubMatchCount(); ++j) found.push_back(regex.SubMatchText(i, j));
    out.matches.push_back(std::move(found));
  }
  out.replaced = regex.ReplaceMatches(replacement);
  return out;
}

class VbscriptDifferential : public ::testing::Test {
 protected:
  void SetUp() override { CoInitialize(nullptr); }
  void TearDown() override { CoUninitialize(); }

  // The script pattern (with a replacement that shows both groups) and the
  // blank-line pattern (with the replacement the program uses).
  void Compare(const std::string& text, bool calls = true, bool blankLines = true) {
    if (calls) Compare(kCallPattern, text, "<$1|$2>");
    if (blankLines) Compare(kBlankLinePattern, text, "");
  }
  void Compare(const std::string& pattern, const std::string& text, const std::string& replacement) {
    EXPECT_EQ(OurOutcome(pattern, text, replacement), SystemOutcome(pattern, text, replacement))
        << "pattern " << pattern << " on " << ::testing::PrintToString(text);
  }
};

TEST_F(VbscriptDifferential, TableOfScriptTexts) {
  const std::string table[] = {
      "",
      "按键(Q)"_gbk,
      "按键(A)延时(100)"_gbk,                         // several calls on a line
      "按键(A)x延时(100)鼠标(左键)"_gbk,
      "按键(A\r\n延时(1)"_gbk,                        // missing ")"
      "按键((A))"_gbk,                                // "((A))"
      "((A))",
      "按键(A,B)\r\n按键(,A)\r\n按键()"_gbk,
      "按 键 (A)\r\n  按键(A)\r\n\t按键(A)"_gbk,
      "启动热键(空格键)\r\n按键(Q)\r\n鼠标(左键)\r\n延时(100)\r\n"_gbk,  // CR LF line ends
      "按键(Q)\n延时(100)\n"_gbk,                     // LF line ends
      "按键（A）延时（1）"_gbk,                       // full-width parentheses
      "　按键　(Ｑ)\r\n延时(１００)"_gbk,             // full-width blank and digits
      "技能(Ｅ)\r\n鼠标(右键)\r\n\r\n  \r\n\t\r\n延时(5)"_gbk,
      "\r\n\r\na\r\n \r\n\r\nb\r\n",
      "a\n\n\r\n\x0B\x0C \r\nb",
      ")(\r\n)()(\r\n(((\r\n)))",
      "\r\r\n\r \r\n\n\r",
  };
  for (const std::string& text : table) Compare(text);
}

// Other constructs that the pattern translation handles, on a few texts
// without a lone CR or a full-width blank. No pattern here matches the empty
// text: Wine's object never returns from a global Execute that finds an
// empty match (RegexObject's handling of those is in the logic tests).
TEST_F(VbscriptDifferential, OtherConstructs) {
  const std::string patterns[] = {
      "\\d+", "\\w+", "\\W", "\\S+", "^[^\\r\\n]+$", "^\\w", "\\w$", "a|b", "[^\\s]+", "(a)?b", "x+?",
      "\\bq", "q\\B", "[a-c]+", "[\\d,]+", "(\\w)\\1", "\\u6309", "\\x41", "A{2,}", "(?:a)(b)", "a(?=b)",
      "a(?!b)", "[]", "\\(", "\\(.\\)", "\\t|\\v|\\f", "(((a)))", "\\101",
  };
  const std::string texts[] = {
      "Q1 按键(A)\r\nab12 c\r\nxx qq"_gbk, "aab abb\tAAA\x0B\x0C", "按按键键 aa\nbb\n\n(cc)"_gbk, "",
  };
  for (const auto& pattern : patterns) {
    for (const auto& text : texts) Compare(pattern, text, "[$&$1]");
  }
}

// Two classes of input on which Wine's object departs from the scripting
// engine's documented semantics, which RegexObject keeps: Wine's "." does not
// match a CR (it treats CR as a line end, as JScript does), and Wine's "\s"
// also takes the full-width blank U+3000. These classes are left out of the
// generated comparison below; here RegexObject is held to the documented
// results, and what Wine gives is only shown.
TEST_F(VbscriptDifferential, DocumentedWhereWineDeparts) {
  struct Case {
    std::string pattern, text, replacement;
    Outcome documented;
  } cases[] = {
      {kCallPattern, "按键(A\rB)\r\n鼠标\r(左键)"_gbk, "<$1|$2>",  // CR inside a line
       {{{"按键(A\rB)"_gbk, "按键"_gbk, "A\rB"}, {"鼠标\r(左键)"_gbk, "鼠标\r"_gbk, "左键"_gbk}}, "<按键|A\rB>\r\n<鼠标\r|左键>"_gbk}},
      {kBlankLinePattern, "a\r\n　\r\nb"_gbk, "",  // a line of one full-width blank is not blank
       {{}, "a\r\n　\r\nb"_gbk}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(OurOutcome(c.pattern, c.text, c.replacement), c.documented) << c.text;
    std::cout << "Wine's object: " << ::testing::PrintToString(SystemOutcome(c.pattern, c.text, c.replacement))
              << "\n";
  }
}

// Seeded, so a failure can be reproduced.
TEST_F(VbscriptDifferential, GeneratedTexts) {
  // Fragments of script text. The script pattern's texts also get the
  // full-width blank, the blank-line pattern's texts a lone CR; each pattern
  // is spared the class on which Wine departs (see above).
  const std::string common[] = {
      "按键"_gbk, "延时"_gbk, "鼠标"_gbk, "左键"_gbk, "启动热键"_gbk, "空格键"_gbk, "技能"_gbk, "A", "q", "100", "Q",
      "(", ")", "((", "))", ",", " ", "\t", "\r\n", "\n", "\r\n\r\n", " \r\n", "（"_gbk, "）"_gbk,
      "\x0B", "\x0C", "x",
  };
  constexpr std::size_t kExtra = std::size(common);  // the one fragment of each pattern's own
  std::mt19937 random(4242);
  std::uniform_int_distribution<std::size_t> pick(0, kExtra);
  std::uniform_int_distribution<int> length(0, 30);
  for (int round = 0; round < 3000; ++round) {
    std::string callText, blankText;
    for (int k = length(random); k > 0; --k) {
      const std::size_t f = pick(random);
      callText += f == kExtra ? "　"_gbk : common[f];
      blankText += f == kExtra ? "\r" : common[f];
    }
    Compare(callText, true, false);
    Compare(blankText, false, true);
    if (HasFailure()) break;  // one reproducible case is enough to read
  }
}

// The COM start of a RegexObject leaves a thread as it found it: a thread
// without COM can still choose its apartment afterwards, and on a thread in
// an apartment the object's disposal does not end it.
TEST(RegexObjectCom, ApartmentLeftAsFound) {
  HRESULT afterwards = E_FAIL;
  std::thread([&] {
    { RegexObject regex; regex.FindMatches("a", "a"); }
    afterwards = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    if (SUCCEEDED(afterwards)) CoUninitialize();
  }).join();
  EXPECT_EQ(afterwards, S_OK);

  ASSERT_EQ(CoInitialize(nullptr), S_OK);
  { RegexObject regex; }
  EXPECT_EQ(ComInitDepth(), 0);
  // Still in the apartment: a further start only counts.
  EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
  CoUninitialize();
  CoUninitialize();
}

}  // namespace
