#include "keys/hotkey_table.h"

namespace {

std::unique_ptr<HotkeyTable> programTable;

bool IsDown(const KeyStateSnapshot& snapshot, int virtualKey) {
  // Key 0 is never queried, so "no key" is never held, whatever the caller
  // left in that slot.
  return virtualKey != 0 && snapshot[virtualKey] < 0;
}

}  // namespace

int32_t HeldModifiers(const KeyStateSnapshot& snapshot) {
  int32_t mask = 0;
  for (const HotkeyModifierKey& m : HotkeyModifierKeys) {
    if (IsDown(snapshot, m.virtualKey)) mask += m.bit;
  }
  return mask;
}

HotkeyRegistration HotkeyTable::Register(HotkeyRoutine routine, int32_t key, int32_t modifiers,
                                         int32_t key2, int32_t direct) {
  if (PolledKey(key) == 0) return {};
  for (size_t i = 0; i < records_.size(); ++i) {
    HotkeyRecord& r = *records_[i];
    if (r.key == key && r.modifiers == modifiers && r.key2 == key2) {
      r.routine = routine;
      r.direct = direct;
      if (r.id == 0) r.id = HotkeyIdBase + static_cast<int32_t>(i + 1);
      return {r.id, false};
    }
  }
  auto record = std::make_unique<HotkeyRecord>();
  record->id = HotkeyIdBase + static_cast<int32_t>(records_.size() + 1);
  record->routine = routine;
  record->key = key;
  record->modifiers = modifiers;
  record->key2 = key2;
  record->state = HotkeyIdle;
  record->direct = direct;
  int32_t id = record->id;
  records_.push_back(std::move(record));
  return {id, id == HotkeyIdBase + 1};
}

bool HotkeyTable::Unregister(int32_t id) {
  if (id == 0) {
    for (auto& r : records_) r->id = 0;
    return true;
  }
  for (auto& r : records_) {
    if (r->id == id) {
      r->id = 0;
      return true;
    }
  }
  return false;
}

bool HotkeyTable::AnyActive() const {
  for (const auto& r : records_) {
    if (r->id != 0) return true;
  }
  return false;
}

void HotkeyTable::Poll(const KeyStateSnapshot& snapshot, HotkeyFireSink& sink) {
  const size_t count = records_.size();
  for (size_t i = 0; i < count; ++i) {
    HotkeyRecord& r = *records_[i];
    if (r.id == 0) continue;
    const int key = PolledKey(r.key);
    const int16_t g = key == 0 ? 0 : snapshot[key];

    if (g == 0) {
      if (r.state != HotkeyPressed) {
        r.state = HotkeyIdle;
        continue;
      }
      r.state = HotkeyReleasePending;
    } else if (g < 0) {
      if (r.state == HotkeyIdle) r.state = HotkeyPressed;
      if (r.key < 0) continue;  // fire-on-release: wait for the key to come up
    }
    // g > 0 (up, pressed since the last query) goes to the fire step unchanged.

    if (r.state == HotkeyIdle || r.state == HotkeyFired) continue;
    // Used up before the checks: a press made with the wrong modifiers stays
    // spent even if the modifiers are let go while the key is still held.
    r.state = HotkeyFired;
    if (r.modifiers != HeldModifiers(snapshot)) continue;
    // A second key whose low 8 bits are 0 names no key and is never held.
    if (r.key2 != 0 && !IsDown(snapshot, PolledKey(r.key2))) continue;
    sink.Fire({r.routine, r.id, r.direct != 0});
  }
}

void ConstructHotkeyTable() { programTable = std::make_unique<HotkeyTable>(); }

void DestroyHotkeyTable() { programTable.reset(); }

HotkeyTable* ProgramHotkeyTable() { return programTable.get(); }
