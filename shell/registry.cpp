#include "shell/registry.h"

#include "platform/runtime/registry_keys.h"
#include "platform/runtime/runtime.h"

// The registry functions here are the ANSI ones: names and data are GBK bytes,
// which the system converts with the ANSI code page (936).
//
// The view. The plain RegOpenKeyA and RegCreateKeyA take no access mask, so a
// view cannot be named through them; in the 32-bit view their Ex forms are
// called with MAXIMUM_ALLOWED, which is what the plain ones ask for, plus
// KEY_WOW64_32KEY, and RegDeleteKeyA becomes RegDeleteKeyExA with the same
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

// Registry names are zero-terminated.
std::string Terminated(std::string_view text) { return std::string(text); }

// Name buffers of 256 bytes: a longer name ends an enumeration.
constexpr DWORD kNameBuffer = 256;
// ValueExists reads the value into this many bytes.
constexpr DWORD kValueBuffer = 256;

}  // namespace

REGSAM RegistryObject::ViewFlag() const { return view_ == RegistryView::k32Bit ? KEY_WOW64_32KEY : 0; }

void RegistryObject::DisposeObject() {}

std::unique_ptr<RegistryObject> RegistryObject::CloneObject() const { return std::make_unique<RegistryObject>(view_); }

HKEY RegistryObject::OpenRegistryKey(std::string_view path, bool create) const {
  std::optional<registry::KeyPath> parsed = registry::ParseKeyPath(path);
  if (!parsed) return nullptr;
  HKEY root = RootKey(parsed->root);
  std::string subKey = Terminated(parsed->subKey);
  HKEY key = nullptr;
  LONG result;
  if (view_ == RegistryView::kDefault) {
    result = create ? RegCreateKeyA(root, subKey.c_str(), &key) : RegOpenKeyA(root, subKey.c_str(), &key);
  } else {
    const REGSAM access = MAXIMUM_ALLOWED | ViewFlag();
    result = create ? RegCreateKeyExA(root, subKey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr,
                                      &key, nullptr)
                    : RegOpenKeyExA(root, subKey.c_str(), 0, access, &key);
  }
  return result == ERROR_SUCCESS ? key : nullptr;
}

int RegistryObject::EnumSubKeys(std::string_view path, std::vector<std::string>& names) const {
  names.clear();
  rt::UniqueRegKey key(OpenRegistryKey(path));
  if (!key) return -1;
  char name[kNameBuffer];
  for (DWORD index = 0;; ++index) {
    if (RegEnumKeyA(key.Get(), index, name, kNameBuffer) != ERROR_SUCCESS) break;
    names.emplace_back(name);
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
  char name[kNameBuffer];
  for (DWORD index = 0;; ++index) {
    DWORD nameLength = kNameBuffer;
    DWORD type = REG_NONE;
    DWORD size = 0;
    if (RegEnumValueA(key.Get(), index, name, &nameLength, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) break;
    std::vector<uint8_t> buffer(size);
    nameLength = kNameBuffer;
    DWORD got = size;
    if (RegEnumValueA(key.Get(), index, name, &nameLength, nullptr, &type, buffer.data(), &got) == ERROR_SUCCESS) {
      // The size query may have given more than the data (the ANSI form of
      // a string is shorter than the stored one); keep what was read.
      if (got < buffer.size()) buffer.resize(got);
      names.emplace_back(name, nameLength);
      data.push_back(std::move(buffer));
      types.push_back(static_cast<int>(type));
    }
    rt::ProcessEvents();
  }
  return static_cast<int>(names.size());
}

std::string RegistryObject::DescribeValueType(std::string_view path, std::string_view valueName) const {
  rt::UniqueRegKey key(OpenRegistryKey(path));
  if (!key) return {};
  char name[kNameBuffer];
  for (DWORD index = 0;; ++index) {
    DWORD nameLength = kNameBuffer;
    DWORD type = REG_NONE;
    if (RegEnumValueA(key.Get(), index, name, &nameLength, nullptr, &type, nullptr, nullptr) != ERROR_SUCCESS) {
      return {};
    }
    if (std::string_view(name, nameLength) != valueName) continue;
    std::string_view description = registry::TypeDescription(static_cast<int>(type));
    if (description.empty()) return {};
    return std::string(description) + std::to_string(type);
  }
}

bool RegistryObject::ValueExists(std::string_view path, std::string_view valueName, bool readValue) const {
  rt::UniqueRegKey key(OpenRegistryKey(path));
  if (!key) return false;
  if (!readValue) return true;
  BYTE buffer[kValueBuffer];
  DWORD size = kValueBuffer;
  return RegQueryValueExA(key.Get(), Terminated(valueName).c_str(), nullptr, nullptr, buffer, &size) ==
         ERROR_SUCCESS;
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
  return RegSetValueExA(key.Get(), Terminated(valueName).c_str(), 0, static_cast<DWORD>(type), data.data(),
                        static_cast<DWORD>(data.size())) == ERROR_SUCCESS;
}

std::vector<uint8_t> RegistryObject::ReadValue(std::string_view path, std::string_view valueName, int* type) const {
  rt::UniqueRegKey key(OpenRegistryKey(path));
  if (!key) return {};
  std::string name = Terminated(valueName);
  DWORD storedType = REG_NONE;
  DWORD size = 0;
  // The size query's result is not looked at: a missing value fails again
  // below.
  RegQueryValueExA(key.Get(), name.c_str(), nullptr, &storedType, nullptr, &size);
  if (type) *type = static_cast<int>(storedType);
  std::vector<uint8_t> buffer(size);
  DWORD got = size;
  if (RegQueryValueExA(key.Get(), name.c_str(), nullptr, nullptr, buffer.data(), &got) != ERROR_SUCCESS) return {};
  // As in EnumValues: keep what was read when the size query gave more.
  if (got < buffer.size()) buffer.resize(got);
  return buffer;
}

bool RegistryObject::WriteValueUnderRoot(int root, std::string_view subKey, std::string_view valueName,
                                         std::span<const uint8_t> data, int type) const {
  HKEY rootKey = rt::NumberedRootKey(root);
  if (!rootKey) return false;  // the caller's error; the registry is not touched
  const REGSAM access = KEY_READ | KEY_WRITE | ViewFlag();
  HKEY opened = nullptr;
  if (RegOpenKeyExA(rootKey, "", 0, access, &opened) != ERROR_SUCCESS) return false;
  rt::UniqueRegKey rootHandle(opened);
  HKEY created = nullptr;
  if (RegCreateKeyExA(rootHandle.Get(), Terminated(subKey).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access,
                      nullptr, &created, nullptr) != ERROR_SUCCESS) {
    return false;
  }
  rt::UniqueRegKey key(created);
  return RegSetValueExA(key.Get(), Terminated(valueName).c_str(), 0, static_cast<DWORD>(type), data.data(),
                        static_cast<DWORD>(data.size())) == ERROR_SUCCESS;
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
  std::string name = Terminated(split->name);
  LONG result = view_ == RegistryView::kDefault ? RegDeleteKeyA(parent.Get(), name.c_str())
                                                : RegDeleteKeyExA(parent.Get(), name.c_str(), ViewFlag(), 0);
  return result == ERROR_SUCCESS;
}

bool RegistryObject::DeleteRegistryValue(std::string_view path, std::string_view valueName) const {
  rt::UniqueRegKey key(OpenRegistryKey(path));
  if (!key) return false;
  return RegDeleteValueA(key.Get(), Terminated(valueName).c_str()) == ERROR_SUCCESS;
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
