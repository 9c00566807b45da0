#include "tests/e2e/page_check.h"

#include <objidl.h>
#include <gdiplus.h>

#include <algorithm>
#include <set>
#include <sstream>

#include "platform/gbk.h"
#include "shell/main_window_layout.h"
#include "tests/support/keldra_driver.h"

namespace e2e {

namespace {

const kit::WindowSpec& Layout() {
  static const kit::WindowSpec layout = MainWindowLayout();
  return layout;
}

const kit::ControlSpec* SpecOf(std::string_view name) {
  for (const kit::ControlSpec& c : Layout().controls) {
    if (c.name == name) return &c;
  }
  return nullptr;
}

Box ToBox(RECT r) { return Box{r.left, r.top, r.right, r.bottom}; }

// How far a control's own border reaches into it: left out of the region,
// so that the text's shapes are not joined by a frame line.
int BorderOf(kit::Kind kind) {
  switch (kind) {
    case kit::Kind::Button:
    case kit::Kind::Superbutton: return 4;
    case kit::Kind::Editbox: return 3;
    case kit::Kind::Listbox: return 2;
    default: return 0;
  }
}

std::string ListText(HWND main, std::string_view list) {
  std::string text;
  const int n = std::min(driver::ListCount(main, list), 8);
  for (int i = 1; i <= n; ++i) text += driver::ListItemText(main, list, i);
  return text;
}

void AddRegion(std::vector<Region>& regions, HWND main, std::string_view name) {
  const kit::ControlSpec* placed = SpecOf(name);
  HWND control = driver::FindControl(main, name);
  if (!placed || !control) {
    regions.push_back(Region{Region::kText, std::string(name), {}, "(no such control)", false});
    return;
  }
  Region r;
  r.control = std::string(name);
  r.shown = driver::IsShown(control) && IsWindowVisible(main);
  RECT rect{};
  GetWindowRect(control, &rect);
  r.box = ToBox(rect);
  if (!placed->parent.empty()) r.box = Intersect(r.box, ToBox(driver::ScreenRectOf(main, placed->parent)));
  RECT window{};
  GetWindowRect(main, &window);
  r.box = Inset(Intersect(r.box, ToBox(window)), BorderOf(placed->kind));
  switch (placed->kind) {
    case kit::Kind::Picture: r.kind = Region::kPicture; break;
    case kit::Kind::Editbox: r.text = driver::ControlText(main, name); break;
    case kit::Kind::Listbox: r.text = ListText(main, name); break;
    case kit::Kind::Label:
    case kit::Kind::Button:
    case kit::Kind::Superbutton:
    case kit::Kind::Choicebox: r.text = placed->text; break;
    default: return;  // frames and what has no window show nothing of their own
  }
  regions.push_back(std::move(r));
}

struct Characters {
  int distinct = 0;
  bool wide = false;
};

Characters CountCharacters(std::string_view gbk) {
  std::set<wchar_t> seen;
  Characters c;
  for (wchar_t ch : GbkToWide(gbk)) {
    if (ch <= L' ' || ch == 0x3000) continue;
    seen.insert(ch);
    c.wide |= ch >= 0x80;
  }
  c.distinct = static_cast<int>(seen.size());
  return c;
}

// A label wider than the frame that holds it scrolls through it (the home
// page's line runs leftwards and comes back): much of the time its text is
// wholly outside the frame, where no player sees it either. Such a label is
// looked at while its text's start is inside the frame with room for a few
// glyphs, as a player waits for the line to come round. The line moves one
// pixel per 10 ms tick and comes round in about 11 s; the wait allows for a
// slow machine. True when there is no such label on the page.
constexpr int kRoomForGlyphs = 60;

bool TextStartInFrame(HWND main, const kit::ControlSpec& placed) {
  const RECT label = driver::ScreenRectOf(main, placed.name);
  const RECT frame = driver::ScreenRectOf(main, placed.parent);
  return label.left >= frame.left && label.left <= frame.right - kRoomForGlyphs;
}

bool WaitForScrollingLabels(HWND main, MainWindowPage page) {
  for (std::string_view name : PageControlSet(page)) {
    const kit::ControlSpec* placed = SpecOf(name);
    if (!placed || placed->kind != kit::Kind::Label || placed->parent.empty()) continue;
    const kit::ControlSpec* frame = SpecOf(placed->parent);
    if (!frame || placed->w <= frame->w) continue;
    if (!driver::WaitUntil([&] { return TextStartInFrame(main, *placed); }, 30000, 5)) return false;
  }
  return true;
}

}  // namespace

std::vector<Region> PageRegions(HWND main, MainWindowPage page) {
  std::vector<Region> regions;
  for (std::string_view name : PageControlSet(page)) AddRegion(regions, main, name);
  if (page == MainWindowPage::HeroComboPage) {
    for (std::string_view name : HeroOptionControls()) {
      if (driver::IsShown(main, name)) AddRegion(regions, main, name);
    }
  }
  for (const PageButton& button : PageButtonRow()) AddRegion(regions, main, button.name);
  return regions;
}

bool LoadImage(const std::wstring& path, Image* image) {
  Gdiplus::GdiplusStartupInput input;
  ULONG_PTR token = 0;
  if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) return false;
  bool ok = false;
  {
    Gdiplus::Bitmap bitmap(path.c_str());
    if (bitmap.GetLastStatus() == Gdiplus::Ok) {
      Gdiplus::Rect all(0, 0, static_cast<INT>(bitmap.GetWidth()), static_cast<INT>(bitmap.GetHeight()));
      Gdiplus::BitmapData data{};
      if (bitmap.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppRGB, &data) == Gdiplus::Ok) {
        image->width = all.Width;
        image->height = all.Height;
        image->pixels.resize(static_cast<size_t>(all.Width) * static_cast<size_t>(all.Height));
        for (int y = 0; y < all.Height; ++y) {
          const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(data.Scan0) + y * data.Stride);
          for (int x = 0; x < all.Width; ++x) image->pixels[static_cast<size_t>(y) * all.Width + x] = row[x] & 0xFFFFFFu;
        }
        bitmap.UnlockBits(&data);
        ok = true;
      }
    }
  }
  Gdiplus::GdiplusShutdown(token);
  return ok;
}

std::vector<std::string> CheckRegions(const Image& image, HWND main, const std::vector<Region>& regions) {
  RECT window{};
  GetWindowRect(main, &window);
  const uint32_t background = CommonColour(image, ToBox(window));
  std::vector<std::string> failures;
  for (const Region& r : regions) {
    std::ostringstream why;
    if (!r.shown) {
      why << r.control << ": not shown";
    } else if (r.box.Empty()) {
      why << r.control << ": outside the window";
    } else if (r.kind == Region::kPicture) {
      const PictureMeasure m = MeasurePicture(image, r.box, background);
      if (!ShowsPicture(m)) {
        why << r.control << ": an empty picture (" << static_cast<int>(m.backgroundShare * 100) << "% background, "
            << m.colours << " colours)";
      }
    } else {
      const Characters c = CountCharacters(r.text);
      const TextMeasure m = MeasureText(image, r.box);
      if (!ShowsText(m, c.distinct, c.wide)) {
        why << r.control << ": text of " << c.distinct << " different characters" << (c.wide ? " (Chinese)" : "")
            << " not rendered (" << m.inkPixels << " ink pixels, " << m.shapes << " shapes, " << m.distinctShapes
            << " different, " << m.glyphSized << " of a glyph's height, " << m.distinctColumns << " different columns)";
      }
    }
    if (!why.str().empty()) failures.push_back(why.str());
  }
  return failures;
}

std::vector<std::string> ScreenshotAndCheck(HWND main, MainWindowPage page, const wchar_t* file) {
  if (GetForegroundWindow() != main) {
    SetForegroundWindow(main);
    driver::WaitUntil([main] { return GetForegroundWindow() == main; }, 3000);
  }
  driver::WaitForIdle(main);
  Sleep(500);  // every control painted (pictures are decoded when first shown)
  if (!WaitForScrollingLabels(main, page)) return {"a scrolling text never came into its frame"};
  const std::vector<Region> regions = PageRegions(main, page);
  const std::wstring path = driver::ArtifactPath(file);
  Image image;
  if (!driver::SaveScreenshot(path) || !LoadImage(path, &image)) return {"no screenshot " + WideToGbk(path)};
  return CheckRegions(image, main, regions);
}

}  // namespace e2e
