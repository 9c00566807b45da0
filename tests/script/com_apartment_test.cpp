// The regular-expression object starts COM on its thread and must leave the
// thread's apartment as it found it, whichever apartment the thread entered
// first: none, the single-threaded one, or the multithreaded one (where the
// apartment-threaded start is refused and so must not be undone).
#include <gtest/gtest.h>

#include <objbase.h>
#include <windows.h>

#include <ostream>
#include <thread>

#include "platform/com_apartment.h"
#include "script/regex_object.h"
#include "script/text_routines.h"
#include "platform/gbk_literal.h"

namespace {

enum class Apartment { kNone, kSingle, kMulti };

// The calling thread's apartment, as COM reports it.
Apartment Current() {
  APTTYPE type{};
  APTTYPEQUALIFIER qualifier{};
  if (FAILED(CoGetApartmentType(&type, &qualifier))) return Apartment::kNone;
  return type == APTTYPE_MTA ? Apartment::kMulti : Apartment::kSingle;
}

const char* Name(Apartment a) {
  return a == Apartment::kNone ? "none" : a == Apartment::kSingle ? "single-threaded" : "multithreaded";
}
std::ostream& operator<<(std::ostream& out, Apartment a) { return out << Name(a); }

// Runs `use` on a new thread that entered `first`, and gives the thread's
// apartment after `use`, before the thread leaves what it entered.
template <typename Use>
Apartment AfterUse(Apartment first, Use use) {
  Apartment after = Apartment::kNone;
  std::thread([&] {
    HRESULT entered = S_FALSE;
    if (first == Apartment::kSingle) entered = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (first == Apartment::kMulti) entered = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    use();
    after = Current();
    // The thread's own use is still counted once: one uninitialize ends it.
    if (first != Apartment::kNone && SUCCEEDED(entered)) {
      CoUninitialize();
      EXPECT_EQ(Current(), Apartment::kNone) << Name(first) << ": a start of the object was left behind";
    }
  }).join();
  return after;
}

TEST(ComApartment, TheRegexObjectLeavesEachApartmentAsItFoundIt) {
  for (Apartment first : {Apartment::kNone, Apartment::kSingle, Apartment::kMulti}) {
    const Apartment after = AfterUse(first, [] {
      RegexObject regex;
      EXPECT_TRUE(regex.FindMatches("(.*?)\\((.*?)\\)", "按键(A)"_gbk));
      EXPECT_EQ(regex.MatchCount(), 1);
      RegexObject copy = regex.CloneObject();  // a copy starts and stops COM too
      regex.DisposeObject();
      regex.DisposeObject();  // once only
    });
    EXPECT_EQ(after, first) << Name(first);
  }
}

TEST(ComApartment, TheSeamUndoesOnlyAStartThatTook) {
  struct Case {
    Apartment first;
    bool took;
  } cases[] = {{Apartment::kNone, true}, {Apartment::kSingle, true}, {Apartment::kMulti, false}};
  for (const Case& c : cases) {
    const Apartment after = AfterUse(c.first, [&] {
      const bool started = ComInit();
      EXPECT_EQ(started, c.took) << Name(c.first);
      // Nested starts of one thread, undone in another order than made.
      const bool inner = ComInit();
      std::string text = "a\r\n\r\nb";
      RemoveBlankLines(text, true);
      ComUninit(started);
      ComUninit(inner);
      EXPECT_EQ(ComInitDepth(), 0);
    });
    EXPECT_EQ(after, c.first) << Name(c.first);
  }
}

}  // namespace
