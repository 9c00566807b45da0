#include "tests/kit/kit_test_support.h"

#include <objidl.h>
#include <gdiplus.h>
#include <shlwapi.h>

#include "platform/gbk_literal.h"
#include "platform/kit/selected_object.h"
#include "platform/runtime/window_loading.h"
#include "platform/runtime/unique_handle.h"

namespace kittest {

bool PumpUntil(const std::function<bool()>& done, int limitMs) {
  ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(limitMs);
  for (;;) {
    // The condition is looked at after every message, not after a batch: a
    // batch can hold two ticks of a timer when the machine is slow, and a
    // test that records what each tick did would miss the first.
    if (done()) return true;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
      if (done()) return true;
    }
    if (GetTickCount64() >= end) return done();
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
}

void PumpFor(int ms) {
  PumpUntil([] { return false; }, ms);
}

kit::WindowSpec MakeSpec(std::vector<kit::ControlSpec> controls, std::string title, int x, int y, int w, int h) {
  kit::WindowSpec layout;
  layout.name = "测试"_gbk;
  layout.title = std::move(title);
  layout.x = x, layout.y = y, layout.w = w, layout.h = h;
  layout.controls = std::move(controls);
  return layout;
}

kit::Window* ShowWindowFromSpec(const kit::WindowSpec& layout, const std::function<void(kit::Window&)>& onCreated) {
  kit::Window* window = nullptr;
  const bool loaded = rt::LoadWindow(
      layout,
      [&](kit::Window& w) {
        window = &w;
        if (onCreated) onCreated(w);
      },
      false);
  if (!loaded || !window) return nullptr;
  HWND hwnd = window->Handle();
  PumpUntil([&] { return GetForegroundWindow() == hwnd; }, 3000);
  PumpFor(50);
  return window;
}

void Destroy(kit::Window* window) {
  if (!window) return;
  HWND hwnd = window->Handle();
  if (hwnd) DestroyWindow(hwnd);
  PumpUntil([&] { return !window->Alive(); });
}

POINT CentreOf(HWND hwnd) {
  RECT rc;
  GetWindowRect(hwnd, &rc);
  return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

namespace {

INPUT MouseInput(POINT screen, DWORD flags) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
  in.mi.dx = static_cast<LONG>((screen.x * 65535LL + cx / 2) / (cx - 1));
  in.mi.dy = static_cast<LONG>((screen.y * 65535LL + cy / 2) / (cy - 1));
  in.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
  return in;
}

}  // namespace

void ClickAt(POINT screen) {
  MouseAt(screen, 0);
  INPUT clicks[2] = {MouseInput(screen, MOUSEEVENTF_LEFTDOWN), MouseInput(screen, MOUSEEVENTF_LEFTUP)};
  SendInput(1, &clicks[0], sizeof(INPUT));
  PumpFor(20);
  SendInput(1, &clicks[1], sizeof(INPUT));
  PumpFor(60);
}

void ClickOn(HWND hwnd) { ClickAt(CentreOf(hwnd)); }

void MouseAt(POINT screen, DWORD flags) {
  SetCursorPos(screen.x, screen.y);
  INPUT move = MouseInput(screen, 0);
  SendInput(1, &move, sizeof(INPUT));
  PumpFor(30);
  if (!flags) return;
  INPUT buttons = MouseInput(screen, flags);
  SendInput(1, &buttons, sizeof(INPUT));
  PumpFor(60);
}

void PressKey(WORD vk) {
  BYTE scan = static_cast<BYTE>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
  keybd_event(static_cast<BYTE>(vk), scan, 0, 0);
  PumpFor(20);
  keybd_event(static_cast<BYTE>(vk), scan, KEYEVENTF_KEYUP, 0);
  PumpFor(60);
}

void PressKeyWith(WORD modifier, WORD vk) {
  BYTE scan = static_cast<BYTE>(MapVirtualKeyW(modifier, MAPVK_VK_TO_VSC));
  keybd_event(static_cast<BYTE>(modifier), scan, 0, 0);
  PumpFor(20);
  PressKey(vk);
  keybd_event(static_cast<BYTE>(modifier), scan, KEYEVENTF_KEYUP, 0);
  PumpFor(60);
}

bool Focus(HWND top, HWND control) {
  SetForegroundWindow(top);
  PumpUntil([&] { return GetForegroundWindow() == top; }, 3000);
  SetFocus(control);
  return PumpUntil([&] { return GetFocus() == control; }, 3000);
}

HWND WaitForWindow(const wchar_t* className, const wchar_t* caption, int limitMs) {
  ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(limitMs);
  do {
    HWND hwnd = FindWindowW(className, caption);
    if (hwnd && IsWindowVisible(hwnd)) return hwnd;
    Sleep(20);
  } while (GetTickCount64() < end);
  return nullptr;
}

COLORREF PixelAt(HWND hwnd, int x, int y) {
  HDC dc = GetDC(hwnd);
  COLORREF colour = GetPixel(dc, x, y);
  ReleaseDC(hwnd, dc);
  return colour;
}

std::vector<uint32_t> ClientPixels(HWND hwnd) {
  RECT rc;
  GetClientRect(hwnd, &rc);
  const int width = rc.right, height = rc.bottom;
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  HDC dc = GetDC(hwnd);
  rt::UniqueMemoryDc memory(CreateCompatibleDC(dc));
  void* bits = nullptr;
  rt::UniqueGdiObject<HBITMAP> dib(CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (dib) {
    kit::SelectedObject selected(memory.Get(), dib.Get());
    BitBlt(memory.Get(), 0, 0, width, height, dc, 0, 0, SRCCOPY);
    GdiFlush();
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<const uint32_t*>(bits)[i] & 0xFFFFFFu;
  }
  ReleaseDC(hwnd, dc);
  return pixels;
}

namespace {

bool EncoderFor(const wchar_t* mimeType, CLSID& clsid) {
  UINT count = 0, size = 0;
  Gdiplus::GetImageEncodersSize(&count, &size);
  if (size == 0) return false;
  std::vector<BYTE> buffer(size);
  auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
  Gdiplus::GetImageEncoders(count, size, codecs);
  for (UINT i = 0; i < count; ++i) {
    if (wcscmp(codecs[i].MimeType, mimeType) == 0) {
      clsid = codecs[i].Clsid;
      return true;
    }
  }
  return false;
}

}  // namespace

std::vector<uint8_t> EncodeStill(const wchar_t* mimeType, COLORREF colour, int width, int height) {
  static const bool started = [] {
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    return Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok;
  }();
  if (!started) return {};
  CLSID clsid;
  if (!EncoderFor(mimeType, clsid)) return {};
  Gdiplus::Bitmap bitmap(width, height, PixelFormat24bppRGB);
  {
    Gdiplus::Graphics g(&bitmap);
    g.Clear(Gdiplus::Color(255, GetRValue(colour), GetGValue(colour), GetBValue(colour)));
  }
  IStream* stream = SHCreateMemStream(nullptr, 0);
  std::vector<uint8_t> bytes;
  if (bitmap.Save(stream, &clsid, nullptr) == Gdiplus::Ok) {
    STATSTG stat{};
    stream->Stat(&stat, STATFLAG_NONAME);
    bytes.resize(static_cast<size_t>(stat.cbSize.QuadPart));
    LARGE_INTEGER zero{};
    stream->Seek(zero, STREAM_SEEK_SET, nullptr);
    ULONG read = 0;
    stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read);
    bytes.resize(read);
  }
  stream->Release();
  return bytes;
}

// A GIF89a of 4 x 4 pixels, looping forever. Each frame fills the screen
// with one colour of the global table. Its LZW data sends a clear code
// before every pixel, so every code stays 3 bits wide.
std::vector<uint8_t> MakeAnimatedGif(int frames, int delayHundredths) {
  std::vector<uint8_t> out = {'G', 'I', 'F', '8', '9', 'a', 4, 0, 4, 0, 0xF1, 0, 0};
  const uint8_t table[4][3] = {{255, 0, 0}, {0, 160, 0}, {0, 0, 255}, {240, 200, 0}};
  for (const auto& rgb : table) out.insert(out.end(), rgb, rgb + 3);
  const uint8_t loop[] = {0x21, 0xFF, 0x0B, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 0, 0, 0};
  out.insert(out.end(), loop, loop + sizeof(loop));
  for (int f = 0; f < frames; ++f) {
    const uint8_t control[] = {0x21, 0xF9, 4, 0x04, static_cast<uint8_t>(delayHundredths & 0xFF),
                               static_cast<uint8_t>(delayHundredths >> 8), 0, 0};
    out.insert(out.end(), control, control + sizeof(control));
    const uint8_t descriptor[] = {0x2C, 0, 0, 0, 0, 4, 0, 4, 0, 0};
    out.insert(out.end(), descriptor, descriptor + sizeof(descriptor));
    out.push_back(2);  // LZW minimum code size
    std::vector<uint8_t> data;
    uint32_t bits = 0;
    int used = 0;
    auto put = [&](uint32_t code) {
      bits |= code << used;
      used += 3;
      while (used >= 8) {
        data.push_back(static_cast<uint8_t>(bits & 0xFF));
        bits >>= 8;
        used -= 8;
      }
    };
    for (int p = 0; p < 16; ++p) {
      put(4);  // clear
      put(static_cast<uint32_t>(f % 4));
    }
    put(5);  // end of information
    if (used > 0) data.push_back(static_cast<uint8_t>(bits & 0xFF));
    out.push_back(static_cast<uint8_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    out.push_back(0);  // block terminator
  }
  out.push_back(0x3B);
  return out;
}

namespace {

DWORD WINAPI RunBody(void* param) {
  auto* body = static_cast<std::function<void()>*>(param);
  (*body)();
  delete body;
  return 0;
}

}  // namespace

HANDLE StartThread(std::function<void()> body) {
  return CreateThread(nullptr, 0, RunBody, new std::function<void()>(std::move(body)), 0, nullptr);
}

std::wstring TextOf(HWND hwnd) {
  int length = GetWindowTextLengthW(hwnd);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  int got = GetWindowTextW(hwnd, text.data(), length + 1);
  text.resize(static_cast<size_t>(got > 0 ? got : 0));
  return text;
}

}  // namespace kittest
