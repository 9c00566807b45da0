// The screenshot check itself: it must pass on glyphs and pictures and fail
// on what a broken page shows instead. First on pictures this program draws
// with GDI (the Chinese font the program uses, boxes where a font lacks the
// characters, question marks where a conversion lost them, nothing), then
// on the real program's pages: a label emptied from outside, a label whose
// text became boxes, and the HUD preview before a skin is picked.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/gbk.h"
#include "platform/gbk_literal.h"
#include "shell/page_sets.h"
#include "tests/e2e/page_check.h"
#include "tests/support/hero_test_support.h"
#include "tests/support/keldra_driver.h"

namespace {

using e2e::Box;
using e2e::Image;

constexpr COLORREF kPage = RGB(243, 246, 251);

// A 400 x 40 picture of the page's colour with `draw` drawn on it.
template <typename Draw>
Image Drawn(Draw draw) {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = 400;
  bi.bmiHeader.biHeight = -40;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bmp = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(dc, bmp);
  RECT all{0, 0, 400, 40};
  HBRUSH page = CreateSolidBrush(kPage);
  FillRect(dc, &all, page);
  DeleteObject(page);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(34, 34, 34));
  draw(dc);
  GdiFlush();
  Image image;
  image.width = 400;
  image.height = 40;
  const auto* p = static_cast<const uint32_t*>(bits);
  image.pixels.assign(p, p + 400 * 40);
  for (uint32_t& px : image.pixels) px &= 0xFFFFFFu;
  SelectObject(dc, old);
  DeleteObject(bmp);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return image;
}

void Text(HDC dc, const wchar_t* face, const std::wstring& text) {
  HFONT font = CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, CLEARTYPE_QUALITY, 0, face);
  HGDIOBJ old = SelectObject(dc, font);
  TextOutW(dc, 4, 12, text.c_str(), static_cast<int>(text.size()));
  SelectObject(dc, old);
  DeleteObject(font);
}

// What a font without the characters draws: the same hollow box for each.
void Tofu(HDC dc, int count) {
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  for (int i = 0; i < count; ++i) Rectangle(dc, 4 + i * 13, 12, 4 + i * 13 + 10, 12 + 12);
  SelectObject(dc, oldBrush);
}

const std::wstring kChinese = L"\u5730\u56FE\u7F8E\u5316\u4F7F\u7528\u670D\u52A1\u5668\u4E0B\u8F7D";  // 地图美化使用服务器下载
constexpr int kDistinct = 11;
const Box kAll{0, 0, 400, 40};

TEST(ScreenCheck, ChineseGlyphsPassWhileBoxesQuestionMarksAndNothingFail) {
  const Image chinese = Drawn([](HDC dc) { Text(dc, L"WenQuanYi Micro Hei", kChinese); });
  const Image tofu = Drawn([](HDC dc) { Tofu(dc, kDistinct); });
  const Image questions = Drawn([](HDC dc) { Text(dc, L"WenQuanYi Micro Hei", std::wstring(kDistinct, L'?')); });
  const Image nothing = Drawn([](HDC) {});
  struct Case {
    const char* name;
    const Image& image;
    bool shows;
  } cases[] = {{"Chinese", chinese, true}, {"boxes", tofu, false}, {"question marks", questions, false}, {"nothing", nothing, false}};
  for (const Case& c : cases) {
    const e2e::TextMeasure m = e2e::MeasureText(c.image, kAll);
    EXPECT_EQ(e2e::ShowsText(m, kDistinct, true), c.shows)
        << c.name << ": " << m.inkPixels << " ink, " << m.shapes << " shapes, " << m.distinctShapes << " different, "
        << m.glyphSized << " glyph-sized, " << m.distinctColumns << " different columns";
  }
  // A short ASCII text of one character, as "QQ", needs only its one shape.
  const Image qq = Drawn([](HDC dc) { Text(dc, L"WenQuanYi Micro Hei", L"QQ"); });
  EXPECT_TRUE(e2e::ShowsText(e2e::MeasureText(qq, kAll), 1, false));
}

TEST(ScreenCheck, APictureOfManyColoursPassesWhileThePlainPageFails) {
  std::mt19937 random(7);
  const Image picture = Drawn([&](HDC dc) {
    for (int y = 0; y < 40; y += 4) {
      for (int x = 0; x < 400; x += 4) {
        RECT r{x, y, x + 4, y + 4};
        HBRUSH b = CreateSolidBrush(RGB(random() % 256, random() % 256, random() % 256));
        FillRect(dc, &r, b);
        DeleteObject(b);
      }
    }
  });
  const uint32_t page = (GetRValue(kPage) << 16) | (GetGValue(kPage) << 8) | GetBValue(kPage);
  EXPECT_TRUE(e2e::ShowsPicture(e2e::MeasurePicture(picture, kAll, page)));
  EXPECT_FALSE(e2e::ShowsPicture(e2e::MeasurePicture(Drawn([](HDC) {}), kAll, page)));
}

using herotest::KeldraTest;
using ScreenCheckOnKeldra = KeldraTest;

// The controls that failed, in name order: the check's own order is the
// page's and says nothing here.
std::vector<std::string> Failing(const std::vector<std::string>& failures) {
  std::vector<std::string> controls;
  for (const std::string& f : failures) controls.push_back(f.substr(0, f.find(':')));
  std::sort(controls.begin(), controls.end());
  return controls;
}

TEST_F(ScreenCheckOnKeldra, ALabelEmptiedOrTurnedToBoxesFailsOnThatLabelAlone) {
  ASSERT_TRUE(herotest::ShowPage(main_, "版权介绍"_gbk));
  ASSERT_EQ(e2e::ScreenshotAndCheck(main_, MainWindowPage::AboutPage, L"e2e-check-about.png"), std::vector<std::string>{});

  // A label's window loses its text: the layout still expects it.
  HWND note = driver::FindControl(main_, "标签EX44"_gbk);
  HWND wechat = driver::FindControl(main_, "标签EX42"_gbk);
  SendMessageW(note, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
  SendMessageW(wechat, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"\u25A1\u25A1"));  // □□ in place of 微信
  EXPECT_EQ(Failing(e2e::ScreenshotAndCheck(main_, MainWindowPage::AboutPage, L"e2e-check-about-broken.png")),
            (std::vector<std::string>{"标签EX42"_gbk, "标签EX44"_gbk}));
}

TEST_F(ScreenCheckOnKeldra, AnEmptyPreviewFails) {
  ASSERT_TRUE(herotest::ShowPage(main_, "界面美化"_gbk));
  EXPECT_EQ(Failing(e2e::ScreenshotAndCheck(main_, MainWindowPage::HudSkinPage, L"e2e-check-hud-empty.png")),
            std::vector<std::string>{"图片框EX1"_gbk});
}

}  // namespace
