// The hotkey state machine driven tick by tick through key-state snapshots.
#include "keys/hotkey_table.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

// GetAsyncKeyState values.
constexpr int16_t kDown = static_cast<int16_t>(0x8000);
constexpr int16_t kDownFresh = static_cast<int16_t>(0x8001);  // first query after the press
constexpr int16_t kTapped = 1;                                // went down and up since the last query
constexpr int16_t kUp = 0;

int dummyA, dummyB, dummyC;
const HotkeyRoutine kRoutineA = &dummyA;
const HotkeyRoutine kRoutineB = &dummyB;
const HotkeyRoutine kRoutineC = &dummyC;

class Recorder final : public HotkeyFireSink {
 public:
  void Fire(const HotkeyFire& fire) override {
    fires.push_back(fire);
    if (onFire) onFire(fire);
  }
  std::vector<HotkeyFire> fires;
  std::function<void(const HotkeyFire&)> onFire;
};

// A snapshot with the given keys set.
KeyStateSnapshot Snap(std::initializer_list<std::pair<int, int16_t>> keys = {}) {
  KeyStateSnapshot s{};
  for (auto [vk, v] : keys) s[vk] = v;
  return s;
}

// Runs one tick and gives the ids fired, in order.
std::vector<int32_t> Tick(HotkeyTable& table, const KeyStateSnapshot& snapshot) {
  Recorder r;
  table.Poll(snapshot, r);
  std::vector<int32_t> ids;
  for (const auto& f : r.fires) ids.push_back(f.id);
  return ids;
}

using Ids = std::vector<int32_t>;
constexpr int kKey = 0x31;
constexpr int32_t kFirst = HotkeyIdBase + 1;

}  // namespace

// Every row of the transition table: the record is first driven into the
// "before" state by real ticks, then one tick with g is checked.
TEST(HotkeyStateMachine, TransitionTable) {
  struct Row {
    const char* what;
    int32_t key;
    std::vector<int16_t> lead;  // ticks that bring the record to `before`
    HotkeyState before;
    int16_t g;
    HotkeyState after;
    bool fires;
  };
  const Row rows[] = {
      {"down, idle, press key", kKey, {}, HotkeyIdle, kDownFresh, HotkeyFired, true},
      {"down, idle, release key", -kKey, {}, HotkeyIdle, kDownFresh, HotkeyPressed, false},
      {"down, pressed, release key", -kKey, {kDown}, HotkeyPressed, kDown, HotkeyPressed, false},
      {"down, fired, press key", kKey, {kDown}, HotkeyFired, kDown, HotkeyFired, false},
      {"down, fired, release key", -kKey, {kDown, kUp}, HotkeyFired, kDown, HotkeyFired, false},
      {"up, pressed, release key", -kKey, {kDown}, HotkeyPressed, kUp, HotkeyFired, true},
      {"up, idle, press key", kKey, {}, HotkeyIdle, kUp, HotkeyIdle, false},
      {"up, idle, release key", -kKey, {}, HotkeyIdle, kUp, HotkeyIdle, false},
      {"up, fired, press key", kKey, {kDown}, HotkeyFired, kUp, HotkeyIdle, false},
      {"up, fired, release key", -kKey, {kDown, kUp}, HotkeyFired, kUp, HotkeyIdle, false},
      {"tapped, idle, press key", kKey, {}, HotkeyIdle, kTapped, HotkeyIdle, false},
      {"tapped, idle, release key", -kKey, {}, HotkeyIdle, kTapped, HotkeyIdle, false},
      {"tapped, pressed, release key", -kKey, {kDown}, HotkeyPressed, kTapped, HotkeyFired, true},
      {"tapped, fired, press key", kKey, {kDown}, HotkeyFired, kTapped, HotkeyFired, false},
      {"tapped, fired, release key", -kKey, {kDown, kUp}, HotkeyFired, kTapped, HotkeyFired, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    HotkeyTable table;
    ASSERT_EQ(table.Register(kRoutineA, row.key, 0, 0, 0).id, kFirst);
    for (int16_t g : row.lead) Tick(table, Snap({{kKey, g}}));
    ASSERT_EQ(table.Record(1).state, row.before);
    Ids fired = Tick(table, Snap({{kKey, row.g}}));
    EXPECT_EQ(table.Record(1).state, row.after);
    EXPECT_EQ(fired, row.fires ? Ids{kFirst} : Ids{});
  }
}

TEST(HotkeyStateMachine, HeldKeyFiresOnceAndAgainAfterRelease) {
  HotkeyTable table;
  table.Register(kRoutineA, kKey, 0, 0, 0);
  EXPECT_EQ(Tick(table, Snap({{kKey, kDownFresh}})), Ids{kFirst});
  for (int i = 0; i < 100; ++i) EXPECT_EQ(Tick(table, Snap({{kKey, kDown}})), Ids{});  // one second held
  EXPECT_EQ(Tick(table, Snap()), Ids{});
  EXPECT_EQ(Tick(table, Snap({{kKey, kDownFresh}})), Ids{kFirst});
}

TEST(HotkeyStateMachine, ReleaseRecordNeedsAnUpTickBeforeANewPress) {
  HotkeyTable table;
  table.Register(kRoutineA, -kKey, 0, 0, 0);
  EXPECT_EQ(Tick(table, Snap({{kKey, kDownFresh}})), Ids{});
  EXPECT_EQ(Tick(table, Snap({{kKey, kDown}})), Ids{});
  EXPECT_EQ(Tick(table, Snap()), Ids{kFirst});  // fires after the release
  // Down again on the very next tick: still HotkeyFired, not a new press.
  EXPECT_EQ(Tick(table, Snap({{kKey, kDownFresh}})), Ids{});
  EXPECT_EQ(Tick(table, Snap()), Ids{});
  EXPECT_EQ(table.Record(1).state, HotkeyIdle);
  EXPECT_EQ(Tick(table, Snap({{kKey, kDownFresh}})), Ids{});
  EXPECT_EQ(Tick(table, Snap({{kKey, kTapped}})), Ids{kFirst});  // released and pressed again between ticks
}

TEST(HotkeyStateMachine, Modifiers) {
  struct Case {
    const char* what;
    int32_t modifiers;
    std::vector<int> held;
    bool fires;
  };
  const Case cases[] = {
      {"no modifier, none held", 0, {}, true},
      {"no modifier, Shift held", 0, {16}, false},
      {"no modifier, Ctrl held", 0, {17}, false},
      {"no modifier, Alt held", 0, {18}, false},
      {"no modifier, left Win held", 0, {91}, false},
      {"no modifier, right Win held", 0, {92}, true},
      {"no modifier, left Shift key code held", 0, {0xA0}, true},  // only the generic code counts
      {"Alt", 1, {18}, true},
      {"Ctrl", 2, {17}, true},
      {"Shift", 4, {16}, true},
      {"Win", 8, {91}, true},
      {"Ctrl+Alt", 3, {17, 18}, true},
      {"Ctrl+Alt, Ctrl only", 3, {17}, false},
      {"Ctrl, Ctrl+Shift held", 2, {17, 16}, false},
      {"all four", 15, {16, 17, 18, 91}, true},
      {"mask outside 0-15", 16, {16, 17, 18, 91}, false},
      {"negative mask", -1, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HotkeyTable table;
    table.Register(kRoutineA, kKey, c.modifiers, 0, 0);
    KeyStateSnapshot s = Snap({{kKey, kDownFresh}});
    for (int vk : c.held) s[vk] = kDown;
    EXPECT_EQ(Tick(table, s), c.fires ? Ids{kFirst} : Ids{});
    EXPECT_EQ(table.Record(1).state, HotkeyFired);  // spent either way
  }
}

TEST(HotkeyStateMachine, PressSpentByFailedModifierCheck) {
  HotkeyTable table;
  table.Register(kRoutineA, kKey, 0, 0, 0);
  EXPECT_EQ(Tick(table, Snap({{kKey, kDownFresh}, {16, kDown}})), Ids{});
  EXPECT_EQ(Tick(table, Snap({{kKey, kDown}})), Ids{});  // Shift let go, key still held
  EXPECT_EQ(Tick(table, Snap({{kKey, kDown}})), Ids{});
  EXPECT_EQ(Tick(table, Snap()), Ids{});
  EXPECT_EQ(Tick(table, Snap({{kKey, kDownFresh}})), Ids{kFirst});
}

TEST(HotkeyStateMachine, RecordOnAModifierKey) {
  HotkeyTable table;
  table.Register(kRoutineA, 16, 0, 0, 0);  // Shift, no modifier: its own key is held Shift
  table.Register(kRoutineB, 16, 4, 0, 0);  // Shift with the Shift modifier
  EXPECT_EQ(Tick(table, Snap({{16, kDownFresh}})), Ids{HotkeyIdBase + 2});
}

TEST(HotkeyStateMachine, SecondKey) {
  struct Case {
    const char* what;
    int32_t key2;
    std::vector<std::pair<int, int16_t>> extra;
    bool fires;
  };
  const Case cases[] = {
      {"held", 0x41, {{0x41, kDown}}, true},
      {"not held", 0x41, {}, false},
      {"only tapped", 0x41, {{0x41, kTapped}}, false},
      {"high bits ignored", 0x141, {{0x41, kDown}}, true},
      {"negative value", -0x41, {{0x41, kDown}}, true},
      // Low 8 bits 0 name no key: never held, and slot 0 is not a key even
      // when the caller left something in it.
      {"no key in the low bits", 0x100, {{0, kDown}}, false},
      {"INT32_MIN", INT32_MIN, {{0, kDown}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HotkeyTable table;
    table.Register(kRoutineA, kKey, 0, c.key2, 0);
    KeyStateSnapshot s = Snap({{kKey, kDownFresh}});
    for (auto [vk, v] : c.extra) s[vk] = v;
    EXPECT_EQ(Tick(table, s), c.fires ? Ids{kFirst} : Ids{});
    EXPECT_EQ(table.Record(1).state, HotkeyFired);
  }
}

TEST(HotkeyStateMachine, SamePhysicalKeyRecordsFireInTableOrder) {
  HotkeyTable table;
  table.Register(kRoutineA, 0x131, 0, 0, 0);
  table.Register(kRoutineB, 0x31, 0, 0, 0);
  table.Register(kRoutineC, -0x31, 0, 0, 0);
  EXPECT_EQ(table.Size(), 3u);
  Recorder r;
  table.Poll(Snap({{0x31, kDownFresh}}), r);
  ASSERT_EQ(r.fires.size(), 2u);
  EXPECT_EQ(r.fires[0].id, kFirst);
  EXPECT_EQ(r.fires[0].routine, kRoutineA);
  EXPECT_EQ(r.fires[1].id, HotkeyIdBase + 2);
  EXPECT_EQ(r.fires[1].routine, kRoutineB);
  EXPECT_EQ(Tick(table, Snap()), Ids{HotkeyIdBase + 3});
}

TEST(HotkeyStateMachine, FireCarriesRoutineIdAndDirectFlag) {
  HotkeyTable table;
  table.Register(kRoutineA, 0x31, 0, 0, 0);
  table.Register(kRoutineB, 0x32, 0, 0, 7);
  Recorder r;
  table.Poll(Snap({{0x31, kDown}, {0x32, kDown}}), r);
  ASSERT_EQ(r.fires.size(), 2u);
  EXPECT_FALSE(r.fires[0].direct);
  EXPECT_EQ(r.fires[1].routine, kRoutineB);
  EXPECT_EQ(r.fires[1].id, HotkeyIdBase + 2);
  EXPECT_TRUE(r.fires[1].direct);
}

TEST(HotkeyStateMachine, InactiveRecordKeepsItsState) {
  HotkeyTable table;
  table.Register(kRoutineA, kKey, 0, 0, 0);
  EXPECT_EQ(Tick(table, Snap({{kKey, kDown}})), Ids{kFirst});
  EXPECT_TRUE(table.Unregister(0));
  EXPECT_EQ(Tick(table, Snap()), Ids{});
  EXPECT_EQ(table.Record(1).state, HotkeyFired);  // not polled, so not reset
  EXPECT_EQ(table.Register(kRoutineB, kKey, 0, 0, 0).id, kFirst);
  EXPECT_EQ(Tick(table, Snap({{kKey, kDown}})), Ids{});  // still spent
  EXPECT_EQ(Tick(table, Snap()), Ids{});
  EXPECT_EQ(Tick(table, Snap({{kKey, kDown}})), Ids{kFirst});
}

// What a direct routine does during the walk takes effect at once: a record
// it appends waits for the next tick; a record it deactivates is skipped.
TEST(HotkeyStateMachine, ChangesDuringTheWalk) {
  HotkeyTable table;
  table.Register(kRoutineA, 0x31, 0, 0, 1);
  table.Register(kRoutineB, 0x32, 0, 0, 0);
  Recorder r;
  r.onFire = [&](const HotkeyFire& f) {
    if (f.id != kFirst) return;
    table.Register(kRoutineC, 0x33, 0, 0, 0);  // appended mid-walk
    table.Unregister(HotkeyIdBase + 2);
  };
  const KeyStateSnapshot all = Snap({{0x31, kDown}, {0x32, kDown}, {0x33, kDown}});
  table.Poll(all, r);
  ASSERT_EQ(r.fires.size(), 1u);
  EXPECT_EQ(table.Record(2).state, HotkeyIdle);
  EXPECT_EQ(table.Record(3).state, HotkeyIdle);
  EXPECT_EQ(Tick(table, all), Ids{HotkeyIdBase + 3});
}

TEST(HotkeyRegistration, IdsAndRecords) {
  HotkeyTable table;
  // The first registration is the one that starts the poll.
  HotkeyRegistration first = table.Register(kRoutineA, 0x31, 0, 0, 0);
  EXPECT_EQ(first.id, 1000001);
  EXPECT_TRUE(first.firstEver);
  // Same key again: the same record, the second routine.
  HotkeyRegistration again = table.Register(kRoutineB, 0x31, 0, 0, 1);
  EXPECT_EQ(again.id, 1000001);
  EXPECT_FALSE(again.firstEver);
  ASSERT_EQ(table.Size(), 1u);
  EXPECT_EQ(table.Record(1).routine, kRoutineB);
  EXPECT_EQ(table.Record(1).direct, 1);
  // Key, modifiers and key2 are the identity, sign included.
  EXPECT_EQ(table.Register(kRoutineA, 0x32, 0, 0, 0).id, HotkeyIdBase + 2);
  EXPECT_EQ(table.Register(kRoutineA, -0x32, 0, 0, 0).id, HotkeyIdBase + 3);
  EXPECT_EQ(table.Register(kRoutineA, 0x32, 4, 0, 0).id, HotkeyIdBase + 4);
  EXPECT_EQ(table.Register(kRoutineA, 0x32, 0, 0x41, 0).id, HotkeyIdBase + 5);
  EXPECT_FALSE(table.Register(kRoutineA, 0x33, 0, 0, 0).firstEver);
  EXPECT_EQ(table.Size(), 6u);
  const HotkeyRecord& r = table.Record(5);
  EXPECT_EQ(r.key, 0x32);
  EXPECT_EQ(r.key2, 0x41);
  EXPECT_EQ(r.state, HotkeyIdle);
}

TEST(HotkeyRegistration, KeysThatNameNoKeyAreRefused) {
  for (int32_t key : {0, 256, -512, 0x7FFFFF00, INT32_MIN}) {
    SCOPED_TRACE(std::to_string(key));
    HotkeyTable table;
    HotkeyRegistration r = table.Register(kRoutineA, key, 0, 0, 0);
    EXPECT_EQ(r.id, 0);
    EXPECT_FALSE(r.firstEver);  // a refused key does not start the poll
    EXPECT_EQ(table.Size(), 0u);
    EXPECT_TRUE(table.Register(kRoutineA, 0x31, 0, 0, 0).firstEver);
  }
  EXPECT_EQ(PolledKey(0x131), 0x31);
  EXPECT_EQ(PolledKey(-0x31), 0x31);
  EXPECT_EQ(PolledKey(INT32_MIN + 0x31), 0xCF);  // |x| = 0x7FFFFFCF
}

TEST(HotkeyRegistration, UnregisterKeepsPositions) {
  HotkeyTable table;
  EXPECT_EQ(table.Register(kRoutineA, 0x31, 0, 0, 0).id, 1000001);
  EXPECT_EQ(table.Register(kRoutineA, 0x32, 0, 0, 0).id, 1000002);
  EXPECT_TRUE(table.Unregister(0));
  EXPECT_EQ(table.Record(1).id, 0);
  EXPECT_EQ(table.Record(2).id, 0);
  EXPECT_EQ(table.Register(kRoutineB, 0x32, 0, 0, 0).id, 1000002);
  EXPECT_EQ(table.Record(1).id, 0);
  EXPECT_EQ(table.Size(), 2u);
}

TEST(HotkeyRegistration, UnregisterById) {
  HotkeyTable table;
  for (int k = 0x31; k <= 0x33; ++k) table.Register(kRoutineA, k, 0, 0, 0);
  EXPECT_FALSE(table.Unregister(HotkeyIdBase + 5));
  EXPECT_TRUE(table.Unregister(HotkeyIdBase + 2));
  EXPECT_FALSE(table.Unregister(HotkeyIdBase + 2));
  EXPECT_EQ(table.Record(1).id, HotkeyIdBase + 1);
  EXPECT_EQ(table.Record(2).id, 0);
  EXPECT_EQ(table.Record(3).id, HotkeyIdBase + 3);
  EXPECT_TRUE(table.Unregister(0));  // also on a table already all inactive
  EXPECT_TRUE(table.Unregister(0));
  HotkeyTable empty;
  EXPECT_TRUE(empty.Unregister(0));
  EXPECT_FALSE(empty.Unregister(HotkeyIdBase + 1));
}

TEST(HotkeyRegistration, ProgramTableLivesFromConstructionToTearDown) {
  EXPECT_EQ(ProgramHotkeyTable(), nullptr);
  ConstructHotkeyTable();
  ASSERT_NE(ProgramHotkeyTable(), nullptr);
  EXPECT_EQ(ProgramHotkeyTable()->Size(), 0u);
  ProgramHotkeyTable()->Register(kRoutineA, 0x31, 0, 0, 0);
  DestroyHotkeyTable();
  EXPECT_EQ(ProgramHotkeyTable(), nullptr);
}
