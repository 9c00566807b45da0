#include "combos/combo_player.h"

void PlayCombo(std::span<const ComboStep> steps, InputActions& input) {
  for (const ComboStep& step : steps) {
    switch (step.kind) {
      case ComboStepKind::Key: input.PressKey(step.value); break;
      case ComboStepKind::Wait: input.Sleep(step.value); break;
      case ComboStepKind::Click: input.Click(step.value); break;
    }
  }
}

int NominalDurationMs(std::span<const ComboStep> steps) {
  int total = 0;
  for (const ComboStep& step : steps) {
    if (step.kind == ComboStepKind::Key) total += kComboKeyStepMs;
    if (step.kind == ComboStepKind::Wait) total += step.value;
  }
  return total;
}

std::vector<ComboEvent> NominalEvents(std::span<const ComboStep> steps) {
  std::vector<ComboEvent> events;
  int t = 0;
  for (const ComboStep& step : steps) {
    switch (step.kind) {
      case ComboStepKind::Key:
        events.push_back({ComboEvent::KeyDown, step.value, t});
        events.push_back({ComboEvent::KeyUp, step.value, t + kComboKeyHoldMs});
        t += kComboKeyStepMs;
        break;
      case ComboStepKind::Wait: t += step.value; break;
      case ComboStepKind::Click:
        events.push_back({ComboEvent::ButtonDown, step.value, t});
        events.push_back({ComboEvent::ButtonUp, step.value, t});
        break;
    }
  }
  return events;
}
