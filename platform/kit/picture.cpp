// The picture control: GIF bytes decoded by our own reader, PNG and JPEG
// with GDI+, drawn scaled to the control; a GIF of several frames plays by
// its frame delays.
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>
#include <shlwapi.h>

#include <cstring>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/image/gif_animation.h"
#include "platform/image/scale.h"
#include "platform/kit/kit_internal.h"
#include "platform/kit/selected_object.h"
#include "platform/runtime/unique_handle.h"

namespace kit {

// A decoded picture. Made on the thread that writes it; after that only the
// window's thread uses the image (to compose frames and draw).
struct PictureFrames {
  std::optional<image::GifAnimation> gif;
  IStream* stream = nullptr;  // GDI+ reads the image from it for as long as it lives
  std::unique_ptr<Gdiplus::Image> image;  // a picture in any other format
  std::vector<UINT> delaysMs;  // per frame; one entry for a still picture
  // The frame drawn at the control's size, made when the frame changes. It
  // lives in a DIB section, so that a paint is one BitBlt: drawing a bitmap
  // onto a window with GDI+ costs several times that, and an animation
  // paints 33 times a second for as long as the program runs.
  rt::UniqueGdiObject<HBITMAP> renderedDib;
  int renderedWidth = 0, renderedHeight = 0;
  int renderedFrame = -1;

  ~PictureFrames() {
    renderedDib.Reset();
    image.reset();
    if (stream) stream->Release();
  }
  int Count() const { return static_cast<int>(delaysMs.size()); }
};

namespace {

constexpr UINT_PTR kAnimationTimer = 1;

// A GIF delay of 0 or 1 hundredths of a second plays at 100 ms, as browsers
// do; such files are made for that.
UINT DelayMs(LONG hundredths) { return hundredths <= 1 ? 100u : static_cast<UINT>(hundredths) * 10u; }

// GDI+ starts when the first picture that needs it is decoded: the home
// page's animations are GIFs, so a program that shows only them never loads
// the imaging libraries under GDI+. It stays up for the life of the process:
// pictures may be decoded on any thread until the very end, so there is no
// safe moment to shut it down.
void StartGdiplus() {
  static std::once_flag once;
  std::call_once(once, [] {
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
  });
}

std::shared_ptr<PictureFrames> DecodeGif(std::span<const uint8_t> bytes) {
  std::optional<image::GifAnimation> gif = image::GifAnimation::Parse(bytes);
  if (!gif) return nullptr;
  auto frames = std::make_shared<PictureFrames>();
  for (int i = 0; i < gif->FrameCount(); ++i)
    frames->delaysMs.push_back(DelayMs(static_cast<LONG>(gif->DelayHundredths(i))));
  frames->gif = std::move(gif);
  return frames;
}

std::shared_ptr<PictureFrames> Decode(std::span<const uint8_t> bytes) {
  if (bytes.empty()) return nullptr;
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "GIF8", 4) == 0) return DecodeGif(bytes);
  StartGdiplus();
  auto frames = std::make_shared<PictureFrames>();
  frames->stream = SHCreateMemStream(bytes.data(), static_cast<UINT>(bytes.size()));
  if (!frames->stream) return nullptr;
  frames->image = std::make_unique<Gdiplus::Image>(frames->stream, FALSE);
  Gdiplus::Image& image = *frames->image;
  if (image.GetLastStatus() != Gdiplus::Ok || image.GetWidth() == 0 || image.GetHeight() == 0) return nullptr;

  UINT count = 1;
  GUID time = Gdiplus::FrameDimensionTime;
  if (image.GetFrameDimensionsCount() > 0) {
    UINT n = image.GetFrameCount(&time);
    if (n > 1) count = n;
  }
  frames->delaysMs.assign(count, 100u);
  if (count > 1) {
    UINT size = image.GetPropertyItemSize(PropertyTagFrameDelay);
    if (size >= sizeof(Gdiplus::PropertyItem)) {
      std::vector<BYTE> buffer(size);
      auto* item = reinterpret_cast<Gdiplus::PropertyItem*>(buffer.data());
      if (image.GetPropertyItem(PropertyTagFrameDelay, size, item) == Gdiplus::Ok && item->value) {
        const auto* delays = static_cast<const LONG*>(item->value);
        UINT listed = item->length / sizeof(LONG);
        for (UINT i = 0; i < count && i < listed; ++i) frames->delaysMs[i] = DelayMs(delays[i]);
      }
    }
    image.SelectActiveFrame(&time, 0);
  }
  return frames;
}

// Draws the frame into the cache at the control's size (window's thread).
void Render(PictureFrames& frames, int frame, int width, int height) {
  if (frames.renderedDib && frames.renderedFrame == frame && frames.renderedWidth == width &&
      frames.renderedHeight == height) {
    return;
  }
  if (frames.image && frames.Count() > 1) {
    GUID time = Gdiplus::FrameDimensionTime;
    frames.image->SelectActiveFrame(&time, static_cast<UINT>(frame));
  }
  if (!frames.renderedDib || frames.renderedWidth != width || frames.renderedHeight != height) {
    frames.renderedDib.Reset();
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down, as GDI+ lays out its rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    frames.renderedDib.Reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    frames.renderedWidth = frames.renderedDib ? width : 0;
    frames.renderedHeight = frames.renderedDib ? height : 0;
    frames.renderedFrame = -1;
    if (!frames.renderedDib) return;
  }
  DIBSECTION dib{};
  GetObjectW(frames.renderedDib.Get(), sizeof dib, &dib);
  if (frames.gif) {
    const std::vector<image::Argb>& canvas = frames.gif->Compose(frame);
    const image::Argb back = 0xFF000000u | static_cast<image::Argb>(GetRValue(kBackColor)) << 16 |
                             static_cast<image::Argb>(GetGValue(kBackColor)) << 8 | GetBValue(kBackColor);
    image::ScaleOnto(canvas, frames.gif->Width(), frames.gif->Height(),
                     std::span(static_cast<image::Argb*>(dib.dsBm.bmBits), static_cast<size_t>(width) * height), width,
                     height, back);
    frames.renderedFrame = frame;
    return;
  }
  // GDI+ draws straight into the section's memory. The background is
  // opaque, so every pixel is, and the section blits as drawn.
  Gdiplus::Bitmap target(width, height, width * 4, PixelFormat32bppPARGB, static_cast<BYTE*>(dib.dsBm.bmBits));
  Gdiplus::Graphics g(&target);
  g.Clear(Gdiplus::Color(255, GetRValue(kBackColor), GetGValue(kBackColor), GetBValue(kBackColor)));
  g.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
  g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHighQuality);
  // Mirrored edges keep the scaling filter from blending the background into
  // the picture's borders.
  Gdiplus::ImageAttributes edges;
  edges.SetWrapMode(Gdiplus::WrapModeTileFlipXY);
  g.DrawImage(frames.image.get(), Gdiplus::Rect(0, 0, width, height), 0, 0,
              static_cast<INT>(frames.image->GetWidth()), static_cast<INT>(frames.image->GetHeight()),
              Gdiplus::UnitPixel, &edges);
  frames.renderedFrame = frame;
}

}  // namespace

void Picture::Draw(HDC dc, const RECT& place) const {
  const int width = place.right - place.left, height = place.bottom - place.top;
  std::shared_ptr<PictureFrames> frames = DecodedFrames();
  const int frame = Read(frame_);
  if (frames && width > 0 && height > 0) {
    Render(*frames, frame, width, height);
  }
  if (frames && frames->renderedDib && frames->renderedWidth == width && frames->renderedHeight == height) {
    rt::UniqueMemoryDc memory(CreateCompatibleDC(dc));
    SelectedObject selected(memory.Get(), frames->renderedDib.Get());
    BitBlt(dc, place.left, place.top, width, height, memory.Get(), 0, 0, SRCCOPY);
  } else {
    FillRect(dc, &place, BackBrush());
  }
}

void Picture::NextFrame(HWND hwnd) {
  std::shared_ptr<PictureFrames> frames;
  int frame = 0;
  {
    std::lock_guard lock(StateLock());
    frames = frames_;
    if (frames && frames->Count() > 1) {
      frame_ = (frame_ + 1) % frames->Count();
      frame = frame_;
    }
  }
  if (!frames || frames->Count() < 2) {
    KillTimer(hwnd, kAnimationTimer);
    return;
  }
  SetTimer(hwnd, kAnimationTimer, frames->delaysMs[static_cast<size_t>(frame)], nullptr);
  InvalidateRect(hwnd, nullptr, FALSE);
}

// Pictures are decoded when first needed (shown, painted or asked about),
// not when written: a window with pictures on pages that are hidden at
// start does not pay for them before it shows.
Picture::Picture(Window& owner, const ControlSpec& layout, int id, const MadeByKit&) : Control(owner, layout, id) {
  bytes_.assign(layout.picture.begin(), layout.picture.end());
}

std::shared_ptr<PictureFrames> Picture::DecodedFrames() const {
  std::vector<uint8_t> bytes;
  uint64_t generation;
  {
    std::lock_guard lock(StateLock());
    if (decoded_ || bytes_.empty()) return frames_;
    bytes = bytes_;
    generation = generation_;
  }
  // Outside the lock: decoding takes a while, and a write meanwhile wins.
  std::shared_ptr<PictureFrames> frames = Decode(bytes);
  std::lock_guard lock(StateLock());
  if (generation == generation_ && !decoded_) {
    frames_ = std::move(frames);
    decoded_ = true;
  }
  return frames_;
}

HWND Picture::CreateNative(HWND parent) {
  return CreateChildWindow(this, parent, id_, layout_, kPictureClass, 0, 0, L"", visible_, disabled_);
}

void Picture::SetPicture(std::span<const uint8_t> bytes) {
  std::shared_ptr<PictureFrames> old;  // released outside the lock
  Write(kStatePicture, [&] {
    bytes_.assign(bytes.begin(), bytes.end());
    old = std::move(frames_);
    decoded_ = false;
    ++generation_;
    frame_ = 0;
  });
}

std::vector<uint8_t> Picture::PictureBytes() const { return Read(bytes_); }

int Picture::FrameCount() const {
  std::shared_ptr<PictureFrames> frames = DecodedFrames();
  return frames ? frames->Count() : 0;
}

int Picture::CurrentFrame() const { return Read(frame_); }

void Picture::Apply(unsigned what) {
  Control::Apply(what);
  if (!(what & (kStatePicture | kStateVisible))) return;
  const auto [hwnd, visible] = Read(hwnd_, visible_);
  if (!hwnd) return;
  // A hidden picture is neither decoded nor played; showing it starts both.
  std::shared_ptr<PictureFrames> frames = visible ? DecodedFrames() : nullptr;
  if (frames && frames->Count() > 1) {
    SetTimer(hwnd, kAnimationTimer, frames->delaysMs[0], nullptr);
  } else {
    KillTimer(hwnd, kAnimationTimer);
  }
  InvalidateRect(hwnd, nullptr, FALSE);
}

bool Picture::DrawWithoutWindow(HDC dc, const RECT& place) const {
  if (dc) Draw(dc, place);
  return true;
}

void Picture::OnWindowGone() {
  std::shared_ptr<PictureFrames> old;
  {
    std::lock_guard lock(StateLock());
    old = std::move(frames_);
    decoded_ = true;  // nothing to draw any more; no decoding either
    frame_ = 0;
  }
}

LRESULT Picture::WindowMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      const PaintScope paint(hwnd);
      Draw(paint.Dc(), paint.Client());
      return 0;
    }
    case WM_TIMER:
      if (wp == kAnimationTimer) {
        NextFrame(hwnd);
        return 0;
      }
      break;
    case kPictureQueryMessage:
      return wp == 0 ? FrameCount() : CurrentFrame();
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace kit
