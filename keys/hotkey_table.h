// The program-wide hotkey table and the state machine that one poll tick runs
// over it. Nothing here touches the system: a tick is driven by a key-state
// snapshot handed in, and what has to run is handed back to a sink, so the
// Win32 layer (keys/hotkeys.h) only takes the snapshot and starts routines.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// Records' ids are HotkeyIdBase + their 1-based position while active, so
// the first record ever is 1000001.
inline constexpr int32_t HotkeyIdBase = 1000000;
inline constexpr unsigned HotkeyPollTimerId = 16661;
inline constexpr int DefaultHotkeyPollPeriod = 10;  // milliseconds

enum HotkeyState : uint8_t {
  HotkeyIdle = 0,            // key up, nothing pending
  HotkeyPressed = 1,         // seen down, not fired yet (fire-on-release records)
  HotkeyReleasePending = 2,  // released after HotkeyPressed; only within one tick
  HotkeyFired = 88,          // fired or tried to; waits for the key to be seen up
};

enum HotkeyModifier : int32_t {
  HotkeyModifierAlt = 1,
  HotkeyModifierCtrl = 2,
  HotkeyModifierShift = 4,
  HotkeyModifierWin = 8,  // the left Windows key only
};

// The routine a record runs. On Windows it is a thread start routine (or,
// for direct records, a window-procedure-shaped routine); this layer only
// stores and hands back its address.
using HotkeyRoutine = const void*;

struct HotkeyRecord {
  int32_t id = 0;  // 0: inactive, never polled
  HotkeyRoutine routine = nullptr;
  int32_t key = 0;  // polled key: low 8 bits of |key|; negative fires on release
  int32_t modifiers = 0;
  int32_t key2 = 0;  // 0: none; else low 8 bits of |key2| must be held
  uint8_t state = HotkeyIdle;
  int32_t direct = 0;  // non-zero: run on the polling thread
};

// GetAsyncKeyState of virtual keys 1 to 255 (negative: down now; positive:
// up, but pressed since the previous query; 0: up). Index 0 is never a key.
using KeyStateSnapshot = std::array<int16_t, 256>;

// The virtual key a key value stands for: the low 8 bits of its absolute
// value (0 means "no key"). Safe for every int32, INT32_MIN included.
constexpr int PolledKey(int32_t key) {
  uint32_t magnitude = key < 0 ? 0u - static_cast<uint32_t>(key) : static_cast<uint32_t>(key);
  return static_cast<int>(magnitude & 0xFFu);
}

// The modifier keys and the bit each contributes to the held mask.
struct HotkeyModifierKey {
  int virtualKey;
  int32_t bit;
};
inline constexpr std::array<HotkeyModifierKey, 4> HotkeyModifierKeys{{
    {18, HotkeyModifierAlt},    // either Alt
    {17, HotkeyModifierCtrl},   // either Ctrl
    {16, HotkeyModifierShift},  // either Shift
    {91, HotkeyModifierWin},    // left Windows key; the right one (92) is no modifier
}};

// The modifier mask held in a snapshot.
int32_t HeldModifiers(const KeyStateSnapshot& snapshot);

// One routine to run, in the order the walk reached it.
struct HotkeyFire {
  HotkeyRoutine routine;
  int32_t id;
  bool direct;
};

// Receives the fires of a tick while the walk goes on: a direct routine runs
// (and may pump messages, register or unregister) before the next record is
// looked at. Must not throw.
class HotkeyFireSink {
 public:
  virtual void Fire(const HotkeyFire& fire) = 0;

 protected:
  ~HotkeyFireSink() = default;
};

struct HotkeyRegistration {
  int32_t id = 0;          // 0: nothing registered
  bool firstEver = false;  // this appended the table's first record: start the poll
};

class HotkeyTable {
 public:
  // Re-activates the record with exactly this (key, modifiers, key2), taking
  // the new routine and direct flag, or appends one. A key whose polled key is
  // 0 is refused.
  HotkeyRegistration Register(HotkeyRoutine routine, int32_t key, int32_t modifiers, int32_t key2,
                              int32_t direct);
  // id 0 deactivates every record (true); otherwise the first record with that
  // id, or false when none has it. States are left as they are.
  bool Unregister(int32_t id);
  // One tick: every record active when the tick began is judged on the one
  // snapshot, in table order; records appended meanwhile wait for the next.
  void Poll(const KeyStateSnapshot& snapshot, HotkeyFireSink& sink);

  // Whether any record is active, that is can fire.
  bool AnyActive() const;
  size_t Size() const { return records_.size(); }
  // position from 1
  const HotkeyRecord& Record(size_t position) const { return *records_.at(position - 1); }

 private:
  // Records are held by pointer so that a record being fired stays put while
  // a direct routine appends to the table.
  std::vector<std::unique_ptr<HotkeyRecord>> records_;
};

// The program-wide table. It is built first among the program's globals and
// released first by the tear-down; between those the pointer is valid on the
// UI thread. After DestroyHotkeyTable it is null, and the poll does nothing.
void ConstructHotkeyTable();
void DestroyHotkeyTable();
HotkeyTable* ProgramHotkeyTable();
