#include "input/combo_player.h"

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
