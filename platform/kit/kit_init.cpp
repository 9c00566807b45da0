// Making the kit ready: window classes and the look. (The common controls
// start with the first window of their classes, GDI+ with the first picture
// that needs it.)
#include <windows.h>
#include <commctrl.h>

#include <mutex>

#include "platform/kit/kit_internal.h"
#include "platform/kit/selected_object.h"

namespace kit {

const wchar_t kWindowClass[] = L"KeldraKitWindow";
const wchar_t kFrameClass[] = L"KeldraKitFrame";
const wchar_t kPictureClass[] = L"KeldraKitPicture";
const wchar_t kLabelClass[] = L"KeldraKitLabel";
const wchar_t kButtonClass[] = L"KeldraKitButton";

namespace {

std::once_flag initOnce;
std::once_flag commonControlsOnce;
HBRUSH backBrush = nullptr;
HFONT uiFont = nullptr;
HFONT titleFont = nullptr;
const wchar_t* uiFace = L"";
int uiLineHeight = 16;

int CALLBACK FontFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;
}

bool FontInstalled(HDC dc, const wchar_t* face) {
  LOGFONTW lf{};
  lf.lfCharSet = DEFAULT_CHARSET;
  lstrcpynW(lf.lfFaceName, face, LF_FACESIZE);
  bool found = false;
  EnumFontFamiliesExW(dc, &lf, FontFound, reinterpret_cast<LPARAM>(&found), 0);
  return found;
}

// A face with Chinese glyphs: what Windows carries, then what Wine here has.
// Without any of them the font mapper picks one for the GB2312 charset.
const wchar_t* ChooseFace() {
  static const wchar_t* const kFaces[] = {L"Microsoft YaHei", L"WenQuanYi Micro Hei", L"SimSun",
                                          L"NSimSun", L"SimHei"};
  HDC dc = GetDC(nullptr);
  const wchar_t* chosen = L"";
  for (const wchar_t* face : kFaces) {
    if (FontInstalled(dc, face)) {
      chosen = face;
      break;
    }
  }
  ReleaseDC(nullptr, dc);
  return chosen;
}

HFONT MakeFont(const wchar_t* face, int pixelHeight, int weight) {
  LOGFONTW lf{};
  lf.lfHeight = -pixelHeight;
  lf.lfWeight = weight;
  lf.lfCharSet = GB2312_CHARSET;
  lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
  lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  lf.lfQuality = CLEARTYPE_QUALITY;
  lf.lfPitchAndFamily = DEFAULT_PITCH | FF_SWISS;
  lstrcpynW(lf.lfFaceName, face, LF_FACESIZE);
  HFONT font = CreateFontIndirectW(&lf);
  return font ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

void RegisterKitClass(const wchar_t* name, WNDPROC proc, UINT style) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.style = style;
  wc.lpfnWndProc = proc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  wc.hbrBackground = nullptr;  // each class paints its own background
  wc.lpszClassName = name;
  RegisterClassExW(&wc);
}

void InitOnce() {
  backBrush = CreateSolidBrush(kBackColor);
  uiFace = ChooseFace();
  // 9 points at 96 dpi: the layouts' label sizes are made for it (two lines
  // fit in 32 pixels).
  uiFont = MakeFont(uiFace, 12, FW_NORMAL);
  titleFont = MakeFont(uiFace, 14, FW_BOLD);
  HDC dc = GetDC(nullptr);
  {
    SelectedObject font(dc, uiFont);
    TEXTMETRICW tm{};
    if (GetTextMetricsW(dc, &tm)) uiLineHeight = tm.tmHeight + tm.tmExternalLeading;
  }
  ReleaseDC(nullptr, dc);

  RegisterKitClass(kWindowClass, WindowProc, 0);
  RegisterKitClass(kFrameClass, ControlProc, 0);
  RegisterKitClass(kPictureClass, ControlProc, 0);
  RegisterKitClass(kLabelClass, ControlProc, 0);
  RegisterKitClass(kButtonClass, ControlProc, 0);
}

}  // namespace

void InitKit() { std::call_once(initOnce, InitOnce); }

void InitCommonControlsOnce() {
  std::call_once(commonControlsOnce, [] {
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&icc);
  });
}

std::mutex& StateLock() {
  // Never destroyed: worker threads may still read states while the process
  // ends.
  static std::mutex* lock = new std::mutex;
  return *lock;
}

HBRUSH BackBrush() { return backBrush; }
HFONT UiFont() { return uiFont; }
HFONT TitleFont() { return titleFont; }
int UiLineHeight() { return uiLineHeight; }
const wchar_t* UiFontFace() { return uiFace; }

}  // namespace kit
