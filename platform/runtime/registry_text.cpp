// Reading one text value of the registry, for the game-folder search.
#include <windows.h>

#include <string>

#include "platform/gbk.h"
#include "platform/runtime/gbk_scan.h"
#include "platform/runtime/registry_keys.h"
#include "platform/runtime/runtime.h"

namespace rt {
namespace {

// The value's text as stored, or nothing when it is not REG_SZ or
// REG_EXPAND_SZ; `type` gets which of the two.
std::optional<std::wstring> QueryString(HKEY key, const std::wstring& name, DWORD& type) {
  // A value that grows between the size query and the read gives
  // ERROR_MORE_DATA; ask again a few times.
  for (int attempt = 0; attempt < 4; ++attempt) {
    DWORD size = 0;
    if (RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return std::nullopt;
    if (type != REG_SZ && type != REG_EXPAND_SZ) return std::nullopt;
    std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
    DWORD bytes = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    LONG result = RegQueryValueExW(key, name.c_str(), nullptr, &type,
                                   reinterpret_cast<BYTE*>(text.data()), &bytes);
    if (result == ERROR_MORE_DATA) continue;
    if (result != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return std::nullopt;
    // Stored strings need not end in a zero; the text ends at the first one.
    text.resize(bytes / sizeof(wchar_t));
    size_t end = text.find(L'\0');
    if (end != std::wstring::npos) text.resize(end);
    return text;
  }
  return std::nullopt;
}

std::wstring Expand(const std::wstring& text) {
  std::wstring out(text.size() + 64, L'\0');
  for (;;) {
    DWORD n = ExpandEnvironmentStringsW(text.c_str(), out.data(), static_cast<DWORD>(out.size()));
    if (n == 0) return text;
    if (n <= out.size()) {
      out.resize(n - 1);  // n counts the terminating zero
      return out;
    }
    out.resize(n);
  }
}

}  // namespace

std::string ReadRegistryText(int root, std::string_view keyAndValue, std::string_view fallback) {
  HKEY rootKey = NumberedRootKey(root);
  if (!rootKey) return std::string(fallback);
  size_t cut = FindLastGbkChar(keyAndValue, '\\');
  std::string_view keyPath = cut == std::string_view::npos ? std::string_view() : keyAndValue.substr(0, cut);
  std::string_view valueName = cut == std::string_view::npos ? keyAndValue : keyAndValue.substr(cut + 1);

  // The 32-bit view: a 64-bit process would otherwise read
  // HKLM\SOFTWARE\Tencent\LOL itself, while the 32-bit installer's value is in
  // what the 64-bit view calls HKLM\SOFTWARE\Wow6432Node\Tencent\LOL.
  HKEY opened = nullptr;
  if (RegOpenKeyExW(rootKey, GbkToWide(keyPath).c_str(), 0, KEY_READ | KEY_WOW64_32KEY, &opened) != ERROR_SUCCESS) {
    return std::string(fallback);
  }
  UniqueRegKey key(opened);
  DWORD type = REG_NONE;
  std::optional<std::wstring> text = QueryString(key.Get(), GbkToWide(valueName), type);
  if (!text) return std::string(fallback);
  return WideToGbk(type == REG_EXPAND_SZ ? Expand(*text) : *text);
}

}  // namespace rt
