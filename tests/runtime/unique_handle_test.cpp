// The handle owner on real handles of every kind the program holds: each is
// closed exactly when its owner lets it go (scope, Reset, a move onto an
// owner), never when ownership moved away or was released, and the values
// that mean "none" are never closed. Whether a handle is still open is asked
// of the system itself.
#include "platform/runtime/unique_handle.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

template <typename Owner>
struct Kind {
  std::function<typename Owner::Type()> make;
  std::function<bool(typename Owner::Type)> open;
};

template <typename Owner>
void ExpectOwnership(const Kind<Owner>& kind) {
  using Type = typename Owner::Type;
  Type held;
  {
    Owner owner(kind.make());
    ASSERT_TRUE(owner.Valid());
    held = owner.Get();
    EXPECT_TRUE(kind.open(held));
  }
  EXPECT_FALSE(kind.open(held)) << "closed at the end of its scope";

  {
    Owner first(kind.make());
    held = first.Get();
    Owner second(std::move(first));
    EXPECT_FALSE(first.Valid());
    EXPECT_EQ(second.Get(), held);
    Owner third;
    third = std::move(second);
    EXPECT_FALSE(second.Valid());
    EXPECT_TRUE(kind.open(held)) << "a move closes nothing";
    // The moved-from owners end here too, and must not close it again.
    Owner replaced(kind.make());
    const Type old = replaced.Get();
    replaced = std::move(third);
    EXPECT_FALSE(kind.open(old)) << "an owner moved onto closes what it held";
    EXPECT_TRUE(kind.open(held));
  }
  EXPECT_FALSE(kind.open(held));

  {
    Owner owner(kind.make());
    const Type first = owner.Get();
    owner.Reset(kind.make());
    EXPECT_FALSE(kind.open(first)) << "Reset closes the old one";
    EXPECT_TRUE(owner.Valid());
    const Type second = owner.Get();
    owner.Reset();
    EXPECT_FALSE(owner.Valid());
    EXPECT_FALSE(kind.open(second));
  }

  Type released;
  {
    Owner owner(kind.make());
    released = owner.Release();
    EXPECT_FALSE(owner.Valid());
  }
  EXPECT_TRUE(kind.open(released)) << "a released handle is the caller's";
  Owner(released).Reset();
  EXPECT_FALSE(kind.open(released));
}

std::wstring TempFolder() {
  wchar_t path[MAX_PATH];
  GetTempPathW(MAX_PATH, path);
  return path;
}

TEST(UniqueHandle, KernelObjects) {
  ExpectOwnership(Kind<rt::UniqueHandle>{
      [] { return CreateEventW(nullptr, TRUE, FALSE, nullptr); },
      [](HANDLE h) {
        DWORD flags;
        return GetHandleInformation(h, &flags) != FALSE;
      }});
}

TEST(UniqueHandle, EitherFailureValueIsNone) {
  // CreateFile fails with INVALID_HANDLE_VALUE, CreateEvent and CreateThread
  // with null: neither counts as a handle.
  rt::UniqueHandle missing(CreateFileW((TempFolder() + L"no-such-folder\\no-such-file").c_str(), GENERIC_READ, 0,
                                       nullptr, OPEN_EXISTING, 0, nullptr));
  EXPECT_EQ(missing.Get(), INVALID_HANDLE_VALUE);
  EXPECT_FALSE(missing.Valid());
  EXPECT_FALSE(missing);
  rt::UniqueHandle none;
  EXPECT_FALSE(none.Valid());
  EXPECT_EQ(none.Get(), nullptr);
  rt::UniqueFind noSearch;
  EXPECT_EQ(noSearch.Get(), INVALID_HANDLE_VALUE);
  EXPECT_FALSE(noSearch.Valid());
  rt::UniqueSocket noSocket;
  EXPECT_EQ(noSocket.Get(), INVALID_SOCKET);
  EXPECT_FALSE(noSocket.Valid());
}

TEST(UniqueHandle, FileSearches) {
  const std::wstring pattern = TempFolder() + L"*";
  ExpectOwnership(Kind<rt::UniqueFind>{
      [&] {
        WIN32_FIND_DATAW found;
        return FindFirstFileW(pattern.c_str(), &found);
      },
      [](HANDLE h) {
        // A search that has ended says so; a closed one is no handle at all.
        WIN32_FIND_DATAW found;
        return FindNextFileW(h, &found) != FALSE || GetLastError() == ERROR_NO_MORE_FILES;
      }});
}

TEST(UniqueHandle, RegistryKeys) {
  ExpectOwnership(Kind<rt::UniqueRegKey>{
      [] {
        rt::UniqueRegKey key;
        EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software", 0, KEY_READ, key.Put()), ERROR_SUCCESS);
        return key.Release();
      },
      [](HKEY key) {
        DWORD subkeys = 0;
        return RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, nullptr, nullptr,
                                nullptr, nullptr, nullptr) == ERROR_SUCCESS;
      }});
}

TEST(UniqueHandle, Sockets) {
  WSADATA data;
  ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
  ExpectOwnership(Kind<rt::UniqueSocket>{
      [] { return socket(AF_INET, SOCK_STREAM, IPPROTO_TCP); },
      [](SOCKET s) {
        int type = 0;
        int size = sizeof(type);
        return getsockopt(s, SOL_SOCKET, SO_TYPE, reinterpret_cast<char*>(&type), &size) == 0;
      }});
  WSACleanup();
}

TEST(UniqueHandle, GdiObjectsAndMemoryDcs) {
  ExpectOwnership(Kind<rt::UniqueGdiObject<HPEN>>{[] { return CreatePen(PS_SOLID, 1, RGB(1, 2, 3)); },
                                                  [](HPEN pen) { return GetObjectType(pen) == OBJ_PEN; }});
  ExpectOwnership(Kind<rt::UniqueGdiObject<HBRUSH>>{[] { return CreateSolidBrush(RGB(1, 2, 3)); },
                                                    [](HBRUSH b) { return GetObjectType(b) == OBJ_BRUSH; }});
  ExpectOwnership(Kind<rt::UniqueMemoryDc>{[] { return CreateCompatibleDC(nullptr); },
                                           [](HDC dc) { return GetObjectType(dc) == OBJ_MEMDC; }});
}

TEST(UniqueHandle, Icons) {
  ExpectOwnership(Kind<rt::UniqueIcon>{
      [] {
        const BYTE andMask[32 * 4] = {};
        const BYTE xorMask[32 * 4] = {};
        return CreateIcon(nullptr, 32, 32, 1, 1, andMask, xorMask);
      },
      [](HICON icon) {
        ICONINFO info{};
        if (!GetIconInfo(icon, &info)) return false;
        if (info.hbmMask) DeleteObject(info.hbmMask);
        if (info.hbmColor) DeleteObject(info.hbmColor);
        return true;
      }});
}

int hookCalls = 0;
LRESULT CALLBACK CountMessages(int code, WPARAM w, LPARAM l) {
  ++hookCalls;
  return CallNextHookEx(nullptr, code, w, l);
}

// A hook has no query of its own: whether it is in place shows in whether it
// sees this thread's next message.
bool HookSeesAMessage() {
  const int before = hookCalls;
  PostThreadMessageW(GetCurrentThreadId(), WM_NULL, 0, 0);
  MSG msg;
  PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE);
  return hookCalls > before;
}

TEST(UniqueHandle, Hooks) {
  // A hook on this thread's messages only: no other program's input is involved.
  {
    rt::UniqueHook hook(SetWindowsHookExW(WH_GETMESSAGE, CountMessages, nullptr, GetCurrentThreadId()));
    ASSERT_TRUE(hook.Valid());
    EXPECT_TRUE(HookSeesAMessage());
    rt::UniqueHook moved(std::move(hook));
    EXPECT_FALSE(hook.Valid());
    EXPECT_TRUE(HookSeesAMessage()) << "a move removes nothing";
  }
  EXPECT_FALSE(HookSeesAMessage()) << "removed at the end of its scope";
}

}  // namespace
