#include "combos/combo_entries.h"

#include <array>
#include <utility>

#include "combos/combo_player.h"
#include "keys/system_input.h"

namespace {

// The table has 37 distinct sequences (摸眼4 and 摸眼2 share one); the table
// test holds ComboEntryCount() to it.
constexpr int kEntries = 37;

template <int Entry>
DWORD WINAPI EntryRoutine(LPVOID) {
  RunCombo(Entry);
  return 0;
}

template <int... Index>
constexpr std::array<LPTHREAD_START_ROUTINE, sizeof...(Index)> MakeEntries(std::integer_sequence<int, Index...>) {
  return {&EntryRoutine<Index + 1>...};
}

constexpr std::array<LPTHREAD_START_ROUTINE, kEntries> kEntryRoutines =
    MakeEntries(std::make_integer_sequence<int, kEntries>{});

}  // namespace

LPTHREAD_START_ROUTINE ComboThreadEntry(int entry) {
  if (entry < 1 || entry > kEntries) return nullptr;
  return kEntryRoutines[static_cast<size_t>(entry - 1)];
}

void RunCombo(int entry) { PlayCombo(ComboEntrySequence(entry), SystemInputActions()); }
