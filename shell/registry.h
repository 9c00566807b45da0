// The registry class: keys named by one path text such as
// "HKEY_LOCAL_MACHINE\SOFTWARE\Tencent\LOL\" (root name, "\", sub key) and
// values by their name. Names and texts are GBK; they reach the registry
// through the wide functions, converted by the program, so they read the
// same whatever the system's code page (string values are stored as UTF-16).
//
// No operation shows anything or throws: a failure is only its result (0, -1,
// false, empty bytes or the empty text). A root name outside the four, a
// missing key and a key without the access needed all look the same.
#pragma once
#include <windows.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shell/registry_path.h"

// Which view of the registry the object works in. The program is 64-bit,
// while the game's installer is 32-bit and writes HKLM\SOFTWARE\... of the
// 32-bit view (HKLM\SOFTWARE\Wow6432Node\... as a 64-bit process sees it).
// kDefault is the calling process's own view.
enum class RegistryView { kDefault, k32Bit };

class RegistryObject {
 public:
  explicit RegistryObject(RegistryView view = RegistryView::kDefault) : view_(view) {}

  RegistryView View() const { return view_; }

  // 1. Does nothing: the object holds nothing to release.
  void DisposeObject();
  // 2. A new object (in the same view).
  std::unique_ptr<RegistryObject> CloneObject() const;
  // 3. Opens the key of `path`, or creates it with its missing parents; a
  // handle the caller closes with RegCloseKey, or null.
  HKEY OpenRegistryKey(std::string_view path, bool create = false) const;
  // 4. The names of the key's sub-keys; their number, or -1 when the key does
  // not open. This thread's pending messages are dispatched after each entry.
  int EnumSubKeys(std::string_view path, std::vector<std::string>& names) const;
  // 5. The key's values (name, data, type at one position each); their
  // number, or -1 when the key does not open. Messages as in EnumSubKeys.
  int EnumValues(std::string_view path, std::vector<std::string>& names, std::vector<std::vector<uint8_t>>& data,
                 std::vector<int>& types) const;
  // 6. "REG_DWORD - DWORD，值为：4" and so on; the empty text when the value is
  // not found, the key does not open or the type is none of the six.
  std::string DescribeValueType(std::string_view path, std::string_view valueName) const;
  // 7. Whether the key opens; with `readValue`, whether the value reads into
  // 256 bytes (a larger value gives false).
  bool ValueExists(std::string_view path, std::string_view valueName, bool readValue = false) const;
  // 8.
  bool FlushRegistryKey(std::string_view path) const;
  // 9. Opens or creates the key and sets the value.
  bool WriteValue(std::string_view path, std::string_view valueName, std::span<const uint8_t> data,
                  int type) const;
  // 10. The value's data, whatever its type (stored into *type when given);
  // empty on any failure.
  std::vector<uint8_t> ReadValue(std::string_view path, std::string_view valueName, int* type = nullptr) const;
  // 11. Under a numbered root (1 HKEY_CLASSES_ROOT, 2 HKEY_CURRENT_CONFIG,
  // 3 HKEY_CURRENT_USER, 4 HKEY_LOCAL_MACHINE, 5 HKEY_USERS): creates the sub
  // key if needed and sets the value. Another number gives false without any
  // registry call.
  bool WriteValueUnderRoot(int root, std::string_view subKey, std::string_view valueName,
                           std::span<const uint8_t> data, int type = registry::kRegSz) const;
  // 12-21. Typed wrappers over WriteValue and ReadValue; the readers do not
  // look at the stored type.
  bool WriteDword(std::string_view path, std::string_view valueName, int32_t value) const;
  int32_t ReadNumber(std::string_view path, std::string_view valueName) const;
  bool WriteBinary(std::string_view path, std::string_view valueName, std::span<const uint8_t> bytes) const;
  std::vector<uint8_t> ReadBinary(std::string_view path, std::string_view valueName) const;
  bool WriteText(std::string_view path, std::string_view valueName, std::string_view text) const;
  std::string ReadText(std::string_view path, std::string_view valueName) const;
  // Strings separated by CR LF.
  bool WriteMultiText(std::string_view path, std::string_view valueName, std::string_view text) const;
  std::string ReadMultiText(std::string_view path, std::string_view valueName) const;
  // Environment references are stored and read back unexpanded.
  bool WriteExpandText(std::string_view path, std::string_view valueName, std::string_view text) const;
  std::string ReadExpandText(std::string_view path, std::string_view valueName) const;
  // 22. Deletes the key with everything below it. A path ending in "\" gives
  // false and deletes nothing.
  bool DeleteKeyTree(std::string_view path) const;
  // 23.
  bool DeleteRegistryValue(std::string_view path, std::string_view valueName) const;

 private:
  // KEY_WOW64_32KEY in the 32-bit view, else nothing.
  REGSAM ViewFlag() const;

  RegistryView view_;
};

// The program's one instance, in the 32-bit view (see RegistryView). Built and
// released by the program-wide construction and tear-down; ProgramRegistry()
// is valid between the two.
void ConstructProgramRegistry();
void DestroyProgramRegistry();  // DisposeObject, then the object is released
RegistryObject& ProgramRegistry();
