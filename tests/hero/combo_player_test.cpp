// The one player of combo sequences, played into a recorder through the input
// seam with a clock of its own: every entry the check boxes arm plays its
// row's sequence, event by event and millisecond by millisecond.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "combos/combo_player.h"
#include "combos/combo_table.h"
#include "platform/gbk_literal.h"

namespace {

struct Event {
  char what;  // 'D' key down, 'U' key up, 'C' click, 'S' script key (never from a combo)
  int value;  // virtual key, or the click's button
  int at;     // milliseconds on the recorder's clock
  friend bool operator==(const Event&, const Event&) = default;
};

std::ostream& operator<<(std::ostream& out, const Event& e) {
  return out << e.what << ':' << e.value << '@' << e.at;
}

// Takes the seam's calls as the system would carry them out, on a clock that
// only the calls advance: a press is down, 50 ms, up, 50 ms.
class Recorder final : public InputActions {
 public:
  void PressKey(int virtualKey) override {
    events.push_back({'D', virtualKey, now});
    events.push_back({'U', virtualKey, now + 50});
    now += 100;
  }
  void SendKeyPress(int virtualKey) override { events.push_back({'S', virtualKey, now}); }
  void Click(int kind) override { events.push_back({'C', kind, now}); }
  void Sleep(int milliseconds) override { now += std::max(milliseconds, 0); }

  std::vector<Event> events;
  int now = 0;
};

// What a row's sequence must produce, by the rules of its steps: a key step
// is held 50 ms and followed by 50 ms, a wait passes its time, a click acts
// at once where the cursor is.
std::vector<Event> Expected(std::span<const ComboStep> steps, int* end) {
  std::vector<Event> events;
  int t = 0;
  for (const ComboStep& s : steps) {
    switch (s.kind) {
      case ComboStepKind::Key:
        events.push_back({'D', s.value, t});
        events.push_back({'U', s.value, t + 50});
        t += 100;
        break;
      case ComboStepKind::Wait: t += s.value; break;
      case ComboStepKind::Click: events.push_back({'C', s.value, t}); break;
    }
  }
  *end = t;
  return events;
}

TEST(ComboPlayer, EveryRowsEntryPlaysItsSequence) {
  for (const ComboOption& row : ComboOptionTable()) {
    SCOPED_TRACE(std::string(row.checkBox));
    const int entry = ComboEntryIndex(row);
    Recorder recorder;
    PlayCombo(ComboEntrySequence(entry), recorder);
    int end = 0;
    EXPECT_EQ(recorder.events, Expected(row.sequence, &end));
    EXPECT_EQ(recorder.now, end);
    EXPECT_EQ(NominalDurationMs(row.sequence), end);
  }
}

// A few rows written out as the player must meet them, so the rules above
// are checked against something not made from them.
TEST(ComboPlayer, RowsAsWrittenOut) {
  struct Case {
    const char* checkBox;
    std::vector<Event> events;
    int duration;
  };
  const Case cases[] = {
      {"小法"_gbk,
       {{'D', 'E', 0}, {'U', 'E', 50}, {'D', 'Q', 200}, {'U', 'Q', 250},
        {'D', 'W', 400}, {'U', 'W', 450}, {'D', 'R', 600}, {'U', 'R', 650}},
       700},
      // The only sequence that begins with a wait, and ends on a right click.
      {"VN", {{'C', 1, 200}, {'D', 'A', 400}, {'U', 'A', 450}, {'C', 2, 500}}, 500},
      // Ends with a wait: the run lasts 100 ms past its last key.
      {"牛头"_gbk, {{'D', 'W', 0}, {'U', 'W', 50}, {'D', 'Q', 200}, {'U', 'Q', 250}}, 400},
      {"摸眼2"_gbk,
       {{'D', 'W', 0}, {'U', 'W', 50}, {'D', 'W', 100}, {'U', 'W', 150}, {'D', 'W', 200}, {'U', 'W', 250}},
       300},
      {"火男秒杀"_gbk,
       {{'D', 'W', 0}, {'U', 'W', 50}, {'C', 1, 100}, {'D', 'E', 150}, {'U', 'E', 200}, {'C', 1, 250},
        {'D', 'Q', 300}, {'U', 'Q', 350}, {'C', 1, 400}, {'D', 'R', 400}, {'U', 'R', 450}},
       500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.checkBox);
    const ComboOption* row = FindComboOption(c.checkBox);
    ASSERT_NE(row, nullptr);
    Recorder recorder;
    PlayCombo(ComboEntrySequence(ComboEntryIndex(*row)), recorder);
    EXPECT_EQ(recorder.events, c.events);
    EXPECT_EQ(recorder.now, c.duration);
  }
}

// The nominal events that runs are measured against are what the player
// does: a key's down and up, a click's down and up at one instant.
TEST(ComboPlayer, NominalEventsAreWhatThePlayerPlays) {
  for (const ComboOption& row : ComboOptionTable()) {
    SCOPED_TRACE(std::string(row.checkBox));
    Recorder recorder;
    PlayCombo(row.sequence, recorder);
    std::vector<Event> nominal;
    for (const ComboEvent& e : NominalEvents(row.sequence)) {
      if (e.kind == ComboEvent::KeyDown) nominal.push_back({'D', e.value, e.atMs});
      if (e.kind == ComboEvent::KeyUp) nominal.push_back({'U', e.value, e.atMs});
      if (e.kind == ComboEvent::ButtonDown) nominal.push_back({'C', e.value, e.atMs});
    }
    EXPECT_EQ(nominal, recorder.events);
  }
  const std::vector<ComboEvent> vn = NominalEvents(FindComboOption("VN")->sequence);
  ASSERT_EQ(vn.size(), 6u);
  EXPECT_EQ(vn[0], (ComboEvent{ComboEvent::ButtonDown, 1, 200}));
  EXPECT_EQ(vn[1], (ComboEvent{ComboEvent::ButtonUp, 1, 200}));
  EXPECT_EQ(vn[5], (ComboEvent{ComboEvent::ButtonUp, 2, 500}));
}

TEST(ComboPlayer, RunsLastFromAQuarterSecondToLightSpeedQA) {
  // Two key steps and one 50 ms wait at the shortest; 光速QA, ten keys and
  // 1440 ms of waits, at the longest.
  int shortest = 1 << 30, longest = 0;
  std::string longestName;
  for (const ComboOption& row : ComboOptionTable()) {
    const int d = NominalDurationMs(row.sequence);
    shortest = std::min(shortest, d);
    if (d > longest) longest = d, longestName = row.checkBox;
  }
  EXPECT_EQ(shortest, 250);
  EXPECT_EQ(longest, 2440);
  EXPECT_EQ(longestName, "光速QA"_gbk);
}

TEST(ComboPlayer, CombosNeverUseTheScriptsKeyPathAndNoEntryPlaysNothing) {
  Recorder recorder;
  for (int entry = 1; entry <= ComboEntryCount(); ++entry) PlayCombo(ComboEntrySequence(entry), recorder);
  EXPECT_TRUE(std::none_of(recorder.events.begin(), recorder.events.end(), [](const Event& e) { return e.what == 'S'; }));
  for (int entry : {0, -1, ComboEntryCount() + 1}) EXPECT_TRUE(ComboEntrySequence(entry).empty()) << entry;
}

}  // namespace
