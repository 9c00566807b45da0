#include "shell/registry.h"

#include <cstring>
#include <cwchar>
#include <optional>

#include "platform/gbk.h"
#include "platform/runtime/registry_keys.h"
#include "platform/runtime/runtime.h"

// The registry functions here are the wide ones, whatever the system's code
// page: names and texts are converted from and to GBK by the program itself
// (platform/gbk.h), so a Chinese game folder reads the same on a Western
// Windows as on a Chinese one. String values (REG_SZ, REG_EXPAND_SZ,
// REG_MULTI_SZ) are stored as UTF-16 and seen by the program as GBK bytes;
// other values pass unchanged.
//
// The view. The plain RegOpenKeyW and RegCreateKeyW take no access mask, so a
// view cannot be named through them; in the 32-bit view their Ex forms are
// called with MAXIMUM_ALLOWED, which is what the plain ones ask for, plus
// KEY_WOW64_32KEY, and RegDeleteKeyW becomes RegDeleteKeyExW with the same
// flag. An object in the default view makes exactly the plain calls.

namespace {

HKEY RootKey(registry::RootName root) {
  switch (root) {
    case registry::RootName::kClassesRoot: return HKEY_CLASSES_ROOT;
    case registry::RootName::kCurrentUser: return HKEY_CURRENT_USER;
    case registry::RootName::kLocalMachine: return HKEY_LOCAL_MACHINE;
    case registry::RootName::kUsers: return HKEY_USERS;
  }
  return nullptr;
}

// A key or value name for the wide calls; zero-terminated.
std::wstring Wide(std::string_view gbk) { return GbkToWide(gbk); }

// Names of 256 GBK bytes or more end an enumeration, as the 256-byte name
// buffers of the program's design do. The wide buffers are larger, so a name
// is always read whole and then measured in GBK.
constexpr size_t kNameLimit = 256;
// Value names may be up to 16383 characters, key names up to 255.
constexpr DWORD kWideNameBuffer = 16384;
// ValueExists reads the value into this many bytes.
constexpr size_t kValueBuffer = 256;

bool IsStringType(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ; }

// What the registry stores for the program's bytes: strings as UTF-16 (any
// zero bytes among them stay zeros), everything else unchanged.
std::vector<uint8_t> StoredBytes(DWORD type, std::span<const uint8_t> data) {
  if (!IsStringType(type)) return {data.begin(), data.end()};
  const std::wstring wide = GbkToWide(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
  const auto* bytes = reinterpret_cast<const uint8_t*>(wide.data());
  return {bytes, bytes + wide.size() * sizeof(wchar_t)};
}

// The program's bytes for what the registry stores: the reverse of
// StoredBytes. An odd last byte of a string value is no character and goes.
std::vector<uint8_t> ProgramBytes(DWORD type, std::vector<uint8_t> stored) {
  if (!IsStringType(type)) return stored;
  std::wstring wide(stored.size() / sizeof(wchar_t), L'\0');
  if (!wide.empty()) std::memcpy(wide.data(), stored.data(), wide.size() * sizeof(wchar_t));
  const std::string gbk = WideToGbk(wide);
  return {gbk.begin(), gbk.end()};
}

// The name an enumeration found, as GBK; nothing when it is too long for the
// program's name buffers.
std::optional<std::string> EnumeratedName(const wchar_t* name, DWORD length) {
  std::string gbk = WideToGbk(std::wstring_view(name, length));
  if (gbk.size() >= kNameLimit) return std::nullopt;
  return gbk;
}

// A value's data as the registry stores it: a size query, then the read.
// Nothing when the read fails (a value that grew between the two included).
std::optional<std::vector<uint8_t>> QueryStored(HKEY key, const std::wstring& name, DWORD& type) {
  DWORD size = 0;
  type = REG_NONE;
  // The size query's result is not looked at: a missing value fails again
  // below.
  RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size);
  std::vector<uint8_t> buffer(size);
  DWORD got = size;
  if (RegQueryValueExW(key, name.c_str(), nullptr, nullptr, buffer.data(), &got) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  if (got < buffer.size()) buffer.resize(got);
  return buffer;
}

}  // namespace

REGSAM RegistryObject::ViewFlag() const { return view_ == RegistryView::k32Bit ? KEY_WOW64_32KEY : 0; }

void RegistryObject::DisposeObject() {}

std::unique_ptr<RegistryObject> RegistryObject::CloneObject() const { return std::make_unique<RegistryObject>(view_); }

HKEY RegistryObject::OpenRegistryKey(std::string_view path, bool create) const {
  std::optional<registry::KeyPath> parsed = registry::ParseKeyPath(path);
  if (!parsed) return nullptr;
  HKEY root = RootKey(parsed->root);
  const std::wstring subKey = Wide(parsed->subKey);
  HKEY key = nullptr;
  LONG result;
  if (view_ == RegistryView::kDefault) {
    result = create ? RegCreateKeyW(root, subKey.c_str(), &key) : RegOpenKeyW(root, subKey.c_str(), &key);
  } else {
    const REGSAM access = MAXIMUM_ALLOWED | ViewFlag();
    result = create ? RegCreateKeyExW(root, subKey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr,
                                      &key, nullptr)
                    : RegOpenKeyExW(root, subKey.c_str(), 0, access, &key);
  }
  return result == ERROR_SUCCESS ? key : nullptr;
}

int RegistryObject::EnumSubKeys(std::string_view path, std::vector<std::string>& names) const {
  names.clear();
  rt::UniqueRegKey key(OpenRegistryKey(path));
  if (!key) return -1;
  // Key names have at most 255 characters.
  wchar_t name[kNameLimit];
  for (DWORD index = 0;; ++index) {
    if (RegEnumKeyW(key.Get(), index, name, kNameLimit) != ERROR_SUCCESS) break;
    std::optional<std::string> gbk = EnumeratedName(name, static_cast<DWORD>(wcslen(name)));
    if (!gbk) break;
    names.push_back(std::move(*gbk));
    rt::ProcessEvents();
  }
  return static_cast<int>(names.size());
}

int RegistryObject::EnumValues(std::string_view path, std::vector<std::string>& names,
                               std::vector<std::vector<uint8_t>>& data, std::vector<int>& types) const {
  names.clear();
  data.clear();
  types.clear();
  rt::UniqueRegKey key(OpenRegistryKey(path));
  if (!key) return -1;
  std::wstring name(kWideNameBuffer, L'\0');
  for (DWORD index = 0;; ++index) {
    DWORD nameLength = kWideNameBuffer;
    DWORD type = REG_NONE;
    DWORD size = 0;
    if (RegEnumValueW(key.Get(), index, name.data(), &nameLength, nullptr, &type, nullptr, &size) !=
        ERROR_SUCCESS) {
      break;
    }
    std::optional<std::string> gbk = EnumeratedName(name.data(), nameLength);
    if (!gbk) break;
    std::vector<uint8_t> buffer(size);
    nameLength = kWideNameBuffer;
    DWORD got = size;
    if (RegEnumValueW(key.Get(), index, name.data(), &nameLength, nullptr, &type, buffer.data(), &got) ==
        ERROR_SUCCESS) {
      if (got < buffer.size()) buffer.resize(got);
      names.push_back(std::move(*gbk));
      data.push_back(ProgramBytes(type, std::move(buffer)));
      types.push_back(static_cast<int>(type));
    }
    rt::ProcessEvents();
  }
  return static_cast<int>(names.size());
}

std::string RegistryObject::DescribeValueType(std::string_view path, std::string_view valueName) const {
  rt::UniqueRegKey key(OpenRegistryKey(path));
  if (!key) return {};
  std::wstring name(kWideNameBuffer, L'\0');
  for (DWORD index = 0;; ++index) {
    DWORD nameLength = kWideNameBuffer;
    DWORD type = REG_NONE;
    if (RegEnumValueW(key.Get(), index, name.data(), &nameLength, nullptr, &type, nullptr, nullptr) !=
        ERROR_SUCCESS) {
      return {};
    }
    std::optional<std::string> gbk = EnumeratedName(name.data(), nameLength);
    if (!gbk) return {};
    if (*gbk != valueName) continue;
    std::string_view description = registry::TypeDescription(static_cast<int>(type));
    if (description.empty()) return {};
    return std::string(description) + std::to_string(type);
  }
}

bool RegistryObject::ValueExists(std::string_view path, std::string_view valueName, bool readValue) const {
  rt::UniqueRegKey key(OpenRegistryKey(path));
  if (!key) return false;
  if (!readValue) return true;
  // Measured as the program sees the value: a string by its GBK bytes.
  DWORD type = REG_NONE;
  std::optional<std::vector<uint8_t>> stored = QueryStored(key.Get(), Wide(valueName), type);
  return stored && ProgramBytes(type, std::move(*stored)).size() <= kValueBuffer;
}

bool RegistryObject::FlushRegistryKey(std::string_view path) const {
  rt::UniqueRegKey key(OpenRegistryKey(path));
  if (!key) return false;
  return RegFlushKey(key.Get()) == ERROR_SUCCESS;
}

bool RegistryObject::WriteValue(std::string_view path, std::string_view valueName, std::span<const uint8_t> data,
                                int type) const {
  rt::UniqueRegKey key(OpenRegistryKey(path, true));
  if (!key) return false;
  const std::vector<uint8_t> stored = StoredBytes(static_cast<DWORD>(type), data);
  return RegSetValueExW(key.Get(), Wide(valueName).c_str(), 0, static_cast<DWORD>(type), stored.data(),
                        static_cast<DWORD>(stored.size())) == ERROR_SUCCESS;
}

std::vector<uint8_t> RegistryObject::ReadValue(std::string_view path, std::string_view valueName, int* type) const {
  rt::UniqueRegKey key(OpenRegistryKey(path));
  if (!key) return {};
  DWORD storedType = REG_NONE;
  std::optional<std::vector<uint8_t>> stored = QueryStored(key.Get(), Wide(valueName), storedType);
  if (type) *type = static_cast<int>(storedType);
  if (!stored) return {};
  return ProgramBytes(storedType, std::move(*stored));
}

bool RegistryObject::WriteValueUnderRoot(int root, std::string_view subKey, std::string_view valueName,
                                         std::span<const uint8_t> data, int type) const {
  HKEY rootKey = rt::NumberedRootKey(root);
  if (!rootKey) return false;  // the caller's error; the registry is not touched
  const REGSAM access = KEY_READ | KEY_WRITE | ViewFlag();
  rt::UniqueRegKey rootHandle;
  if (RegOpenKeyExW(rootKey, L"", 0, access, rootHandle.Put()) != ERROR_SUCCESS) return false;
  rt::UniqueRegKey key;
  if (RegCreateKeyExW(rootHandle.Get(), Wide(subKey).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr,
                      key.Put(), nullptr) != ERROR_SUCCESS) {
    return false;
  }
  const std::vector<uint8_t> stored = StoredBytes(static_cast<DWORD>(type), data);
  return RegSetValueExW(key.Get(), Wide(valueName).c_str(), 0, static_cast<DWORD>(type), stored.data(),
                        static_cast<DWORD>(stored.size())) == ERROR_SUCCESS;
}

bool RegistryObject::WriteDword(std::string_view path, std::string_view valueName, int32_t value) const {
  return WriteValue(path, valueName, registry::DwordBytes(value), registry::kRegDword);
}

int32_t RegistryObject::ReadNumber(std::string_view path, std::string_view valueName) const {
  return registry::NumberFromBytes(ReadValue(path, valueName));
}

bool RegistryObject::WriteBinary(std::string_view path, std::string_view valueName,
                                 std::span<const uint8_t> bytes) const {
  return WriteValue(path, valueName, bytes, registry::kRegBinary);
}

std::vector<uint8_t> RegistryObject::ReadBinary(std::string_view path, std::string_view valueName) const {
  return ReadValue(path, valueName);
}

bool RegistryObject::WriteText(std::string_view path, std::string_view valueName, std::string_view text) const {
  return WriteValue(path, valueName, registry::TextBytes(text), registry::kRegSz);
}

std::string RegistryObject::ReadText(std::string_view path, std::string_view valueName) const {
  return registry::TextFromBytes(ReadValue(path, valueName));
}

bool RegistryObject::WriteMultiText(std::string_view path, std::string_view valueName, std::string_view text) const {
  return WriteValue(path, valueName, registry::MultiTextBytes(text), registry::kRegMultiSz);
}

std::string RegistryObject::ReadMultiText(std::string_view path, std::string_view valueName) const {
  return registry::MultiTextFromBytes(ReadValue(path, valueName));
}

bool RegistryObject::WriteExpandText(std::string_view path, std::string_view valueName,
                                     std::string_view text) const {
  return WriteValue(path, valueName, registry::TextBytes(text), registry::kRegExpandSz);
}

std::string RegistryObject::ReadExpandText(std::string_view path, std::string_view valueName) const {
  return registry::TextFromBytes(ReadValue(path, valueName));
}

bool RegistryObject::DeleteKeyTree(std::string_view path) const {
  std::optional<registry::ParentAndName> split = registry::SplitLastKey(path);
  if (!split) return false;
  rt::UniqueRegKey parent(OpenRegistryKey(split->parentPath));
  if (!parent) return false;
  // A key that still has sub-keys cannot be deleted: empty it first. What
  // fails below shows in the final deletion's result.
  std::vector<std::string> subKeys;
  EnumSubKeys(path, subKeys);
  for (const std::string& subKey : subKeys) {
    DeleteKeyTree(std::string(path) + "\\" + subKey);
  }
  const std::wstring name = Wide(split->name);
  LONG result = view_ == RegistryView::kDefault ? RegDeleteKeyW(parent.Get(), name.c_str())
                                                : RegDeleteKeyExW(parent.Get(), name.c_str(), ViewFlag(), 0);
  return result == ERROR_SUCCESS;
}

bool RegistryObject::DeleteRegistryValue(std::string_view path, std::string_view valueName) const {
  rt::UniqueRegKey key(OpenRegistryKey(path));
  if (!key) return false;
  return RegDeleteValueW(key.Get(), Wide(valueName).c_str()) == ERROR_SUCCESS;
}

namespace {
std::unique_ptr<RegistryObject> programRegistry;
}

void ConstructProgramRegistry() { programRegistry = std::make_unique<RegistryObject>(RegistryView::k32Bit); }

void DestroyProgramRegistry() {
  if (!programRegistry) return;
  programRegistry->DisposeObject();
  programRegistry.reset();
}

RegistryObject& ProgramRegistry() { return *programRegistry; }
