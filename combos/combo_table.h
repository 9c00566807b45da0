// The 38 hero combo options: which check box and caption label show each one,
// the caption text, the hotkey and the fixed key-and-mouse sequence it plays.
// Built into the program; nothing here is configurable or stored.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

enum class ComboStepKind : uint8_t {
  Key,    // value: virtual-key code, pressed and released
  Wait,   // value: milliseconds
  Click,  // value: mouse button, 1 left, 2 right, at the cursor
};

struct ComboStep {
  ComboStepKind kind;
  int value;
  friend constexpr bool operator==(const ComboStep&, const ComboStep&) = default;
};

constexpr int kComboClickLeft = 1;
constexpr int kComboClickRight = 2;

struct ComboOption {
  int hero;                       // position of its hero in HeroList, 1-25
  std::string_view checkBox;      // layout name of the option's check box
  std::string_view captionLabel;  // layout name of the label left of it
  std::string_view caption;       // GBK, blanks included exactly
  int hotkey;                     // virtual key, armed with no modifier
  std::span<const ComboStep> sequence;
};

// The rows in table order: by hero, and within a hero from top to bottom.
std::span<const ComboOption> ComboOptionTable();
// Row 1-38 of the table; nullptr outside.
const ComboOption* ComboOptionRow(int row);
// The row whose check box bears this layout name; nullptr when none does.
const ComboOption* FindComboOption(std::string_view checkBox);

// Options that play the same sequence share one thread entry: 摸眼4 and 摸眼2
// press the same keys, so the 38 options have 37 entries. Entries are
// numbered 1-37 in the order of their first row; 0 for an option not in the
// table.
int ComboEntryIndex(const ComboOption& option);
int ComboEntryCount();
// The sequence that entry 1-37 plays; empty outside.
std::span<const ComboStep> ComboEntrySequence(int entry);
