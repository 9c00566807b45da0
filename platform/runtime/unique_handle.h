// The program's one owner of Win32 handles: whatever it holds is closed when
// it goes out of scope, so every way out of a function closes what it
// opened. One class; what differs between kinds of handle (the value that
// means "none", the call that closes) is a small traits type, and each kind
// the program uses has its name below.
#pragma once
#include <winsock2.h>
#include <windows.h>

#include <utility>

namespace rt {

template <typename Traits>
class UniqueResource {
 public:
  using Type = typename Traits::Type;

  // Constant-initialised where "none" is a constant, so that a static holder
  // needs no initialisation of its own.
  constexpr UniqueResource() = default;
  explicit UniqueResource(Type value) : value_(value) {}
  UniqueResource(UniqueResource&& other) noexcept : value_(other.Release()) {}
  UniqueResource& operator=(UniqueResource&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }
  UniqueResource(const UniqueResource&) = delete;
  UniqueResource& operator=(const UniqueResource&) = delete;
  // Closes without writing to the object: a holder may be destroyed late in
  // a thread's or the process's tear-down, where the less it does the better.
  ~UniqueResource() {
    if (Traits::Valid(value_)) Traits::Close(value_);
  }

  Type Get() const { return value_; }
  bool Valid() const { return Traits::Valid(value_); }
  explicit operator bool() const { return Valid(); }
  // Closes what is held (if anything) and holds `value` instead.
  void Reset(Type value = Traits::None()) {
    const Type old = std::exchange(value_, value);
    if (Traits::Valid(old)) Traits::Close(old);
  }
  // Gives up ownership without closing.
  [[nodiscard]] Type Release() { return std::exchange(value_, Traits::None()); }
  // For calls that hand a new handle back through a pointer
  // (RegOpenKeyExW(..., key.Put())): closes what is held first.
  Type* Put() {
    Reset();
    return &value_;
  }

 private:
  Type value_ = Traits::None();
};

namespace handle_traits {

// Kernel objects: files, threads, processes, events, timers, snapshots.
// Some creators report failure with null (CreateThread, CreateEvent,
// CreateWaitableTimer), others with INVALID_HANDLE_VALUE (CreateFile,
// CreateToolhelp32Snapshot); neither is ever closed. (The value of
// INVALID_HANDLE_VALUE is also the pseudo-handle of the current process,
// which needs no closing either.)
struct Kernel {
  using Type = HANDLE;
  static constexpr Type None() { return nullptr; }
  static bool Valid(Type h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }
  static void Close(Type h) { CloseHandle(h); }
};

// A FindFirstFile search, which fails with INVALID_HANDLE_VALUE and is ended
// with FindClose, not CloseHandle.
struct Find {
  using Type = HANDLE;
  static Type None() { return INVALID_HANDLE_VALUE; }
  static bool Valid(Type h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }
  static void Close(Type h) { FindClose(h); }
};

// The kinds whose "none" is null, each closed by its own call.
template <typename T, auto CloseCall>
struct NullIsNone {
  using Type = T;
  static constexpr Type None() { return nullptr; }
  static bool Valid(Type v) { return v != nullptr; }
  static void Close(Type v) { CloseCall(v); }
};

using RegKey = NullIsNone<HKEY, &RegCloseKey>;

struct Socket {
  using Type = SOCKET;
  static Type None() { return INVALID_SOCKET; }
  static bool Valid(Type s) { return s != INVALID_SOCKET; }
  static void Close(Type s) { closesocket(s); }
};

// Pens, brushes, bitmaps, fonts: deleted once no DC has them selected.
template <typename Object>
using Gdi = NullIsNone<Object, &DeleteObject>;

// A memory DC of CreateCompatibleDC (a window's DC of GetDC is released to
// its window instead, and is not held by one of these).
using MemoryDc = NullIsNone<HDC, &DeleteDC>;
using Icon = NullIsNone<HICON, &DestroyIcon>;
using Hook = NullIsNone<HHOOK, &UnhookWindowsHookEx>;

}  // namespace handle_traits

using UniqueHandle = UniqueResource<handle_traits::Kernel>;
using UniqueFind = UniqueResource<handle_traits::Find>;
using UniqueRegKey = UniqueResource<handle_traits::RegKey>;
using UniqueSocket = UniqueResource<handle_traits::Socket>;
template <typename Object>
using UniqueGdiObject = UniqueResource<handle_traits::Gdi<Object>>;
using UniqueMemoryDc = UniqueResource<handle_traits::MemoryDc>;
using UniqueIcon = UniqueResource<handle_traits::Icon>;
using UniqueHook = UniqueResource<handle_traits::Hook>;

}  // namespace rt
