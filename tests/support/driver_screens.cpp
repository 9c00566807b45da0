#include "tests/support/driver_screens.h"

#include <objidl.h>
#include <gdiplus.h>

#include <cstdint>
#include <set>
#include <vector>

namespace driver {

namespace {

int PngEncoder(CLSID* clsid) {
  UINT count = 0, size = 0;
  Gdiplus::GetImageEncodersSize(&count, &size);
  if (size == 0) return -1;
  std::vector<uint8_t> buffer(size);
  auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
  Gdiplus::GetImageEncoders(count, size, codecs);
  for (UINT i = 0; i < count; ++i) {
    if (std::wstring(codecs[i].MimeType) == L"image/png") {
      *clsid = codecs[i].Clsid;
      return static_cast<int>(i);
    }
  }
  return -1;
}

// A bitmap of a screen rectangle; the caller deletes it.
HBITMAP CaptureScreen(RECT r, HDC* memoryDc) {
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP bmp = CreateCompatibleBitmap(screen, r.right - r.left, r.bottom - r.top);
  HGDIOBJ old = SelectObject(mem, bmp);
  BitBlt(mem, 0, 0, r.right - r.left, r.bottom - r.top, screen, r.left, r.top, SRCCOPY | CAPTUREBLT);
  SelectObject(mem, old);
  ReleaseDC(nullptr, screen);
  *memoryDc = mem;
  return bmp;
}

}  // namespace

bool SaveScreenshot(const std::wstring& path) {
  Gdiplus::GdiplusStartupInput input;
  ULONG_PTR token = 0;
  if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) return false;
  bool ok = false;
  {
    RECT r{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    HDC mem = nullptr;
    HBITMAP bmp = CaptureScreen(r, &mem);
    Gdiplus::Bitmap bitmap(bmp, nullptr);
    CLSID png;
    if (PngEncoder(&png) >= 0) ok = bitmap.Save(path.c_str(), &png, nullptr) == Gdiplus::Ok;
    DeleteObject(bmp);
    DeleteDC(mem);
  }
  Gdiplus::GdiplusShutdown(token);
  return ok;
}

int DistinctColours(RECT r) {
  HDC mem = nullptr;
  HBITMAP bmp = CaptureScreen(r, &mem);
  const int w = r.right - r.left, h = r.bottom - r.top;
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = -h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  std::vector<uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
  GetDIBits(mem, bmp, 0, static_cast<UINT>(h), pixels.data(), &bi, DIB_RGB_COLORS);
  DeleteObject(bmp);
  DeleteDC(mem);
  std::set<uint32_t> colours;
  for (uint32_t p : pixels) colours.insert(p & 0xFFFFFFu);
  return static_cast<int>(colours.size());
}

}  // namespace driver
