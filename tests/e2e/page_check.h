// A page of the real program's main window checked on a screenshot, region
// by region, the regions taken from the window's layout: every control of
// the page's set (shell/page_sets.h), the hero option rows shown, and the row
// of page buttons, each where the control's window is now (clipped by the
// frame that holds it). A text region must show its text's glyphs (the
// layout's text for labels and buttons, the live text for boxes and lists),
// a picture region a picture.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "shell/page_sets.h"
#include "tests/e2e/screen_measure.h"

namespace e2e {

struct Region {
  enum Kind { kText, kPicture } kind = kText;
  std::string control;  // layout name, GBK
  Box box;              // screen pixels
  std::string text;     // kText: what it must show, GBK
  bool shown = true;    // the control's window is visible
};

std::vector<Region> PageRegions(HWND main, MainWindowPage page);

// A PNG file (or any picture GDI+ reads) as pixels; false when it cannot be read.
bool LoadImage(const std::wstring& path, Image* image);

// What breaks the rules on the image, one line per region: empty when the
// page is as expected. The plain background is the most common colour of
// the main window's area.
std::vector<std::string> CheckRegions(const Image& image, HWND main, const std::vector<Region>& regions);

// The page as a player sees it now: the main window brought to the front, a
// screenshot saved into the build's artifacts as `file`, loaded back and
// checked against the page's regions. The failures (a screenshot that could
// not be made is one).
std::vector<std::string> ScreenshotAndCheck(HWND main, MainWindowPage page, const wchar_t* file);

}  // namespace e2e
