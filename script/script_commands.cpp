#include "script/script_commands.h"

#include <cmath>

#include "platform/runtime/text_commands.h"
#include "platform/gbk_literal.h"

namespace {

// Truncation toward zero to 64 bits as the x86 conversion does it: a value
// it cannot hold (NaN, an infinity, 2^63 or more in size) becomes
// 0x8000000000000000 rather than undefined behaviour.
int64_t TruncateTo64(double value) {
  constexpr double kLimit = 9223372036854775808.0;  // 2^63
  if (!(value > -kLimit && value < kLimit)) return INT64_MIN;
  return static_cast<int64_t>(value);
}

}  // namespace

int32_t DelayMilliseconds(std::string_view text) {
  const auto low = static_cast<uint32_t>(static_cast<uint64_t>(TruncateTo64(rt::TextToNumber(text))));
  return static_cast<int32_t>(low);
}

std::string UpperAscii(std::string_view text) {
  std::string out(text);
  for (std::size_t i = 0; i < out.size();) {
    const auto b = static_cast<unsigned char>(out[i]);
    if (b >= 0x81 && i + 1 < out.size()) {
      i += 2;  // a double-byte character, whose second byte may look like a letter
      continue;
    }
    if (b >= 'a' && b <= 'z') out[i] = static_cast<char>(b - 'a' + 'A');
    ++i;
  }
  return out;
}

int32_t CharToKeyCode(std::string_view text) {
  if (text.size() != 1) return 0;
  const auto c = static_cast<unsigned char>(text.front());
  return c >= 32 && c <= 126 ? c : 0;
}

void DelayCommand(InputActions& input, std::string_view text) { input.Sleep(DelayMilliseconds(text)); }

void MouseCommand(InputActions& input, std::string_view text) {
  if (text == "左键"_gbk) input.Click(1);
  if (text == "右键"_gbk) input.Click(2);
}

void KeyCommand(InputActions& input, std::string_view text) {
  input.SendKeyPress(CharToKeyCode(UpperAscii(text)));
}
