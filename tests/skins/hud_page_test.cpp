// The HUD skin page of the real program, driven from outside with real
// clicks, on a temporary game folder (a Chinese name in its path) whose
// texture folder holds the 18 stock textures: what each flow writes, that the
// box tells the outcome only once the worker knows it, and that every
// failure says what went wrong and changes no texture.
#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/blobs.h"
#include "platform/gbk.h"
#include "platform/zip/zip_extract.h"
#include "skins/hud_outcome.h"
#include "skins/skin_tables.h"
#include "tests/support/hud_game_folder.h"
#include "tests/support/keldra_driver.h"
#include "platform/gbk_literal.h"

namespace {

using Bytes = std::vector<uint8_t>;
// A folder's files: name -> content. (Folders below it are not expected.)
using Files = std::map<std::wstring, Bytes>;

Files ReadFolder(const std::wstring& folder) {
  Files files;
  for (const std::wstring& name : driver::FolderNames(folder)) {
    files[name] = driver::ReadFileBytes(folder + L"\\" + name);
  }
  return files;
}

std::vector<std::wstring> NamesOf(const Files& files) {
  std::vector<std::wstring> names;
  for (const auto& [name, bytes] : files) names.push_back(name);
  return names;
}

// The textures a carried pack holds, by name, as an independent reader sees
// them: the pack extracted into a folder of the test's own.
Files PackTextures(BlobId pack) {
  driver::TempFolder folder(L"kpk");
  const zip::Outcome outcome = zip::ExtractBytes(EmbeddedBlob(pack), WideToGbk(folder.Path()));
  EXPECT_EQ(outcome.result, 1);
  return ReadFolder(folder.Path());
}

class HudPage : public ::testing::Test {
 protected:
  void SetUp() override {
    // The game folder as the game leaves it: the stock textures, each of
    // its own content.
    driver::HudGameFolder folder(temp_.Path());
    ASSERT_TRUE(folder.Made());
    game_ = folder.Game();
    textures_ = folder.Textures();
    stock_ = folder.Stock();
    ASSERT_EQ(stock_.size(), 18u);
    ASSERT_TRUE(driver::SetInstallPath(WideToGbk(game_)));
    keldra_.emplace();
    main_ = keldra_->WaitForMainWindow();
    ASSERT_NE(main_, nullptr);
    // The page as its button shows it: the map page's buttons and the home
    // page's pictures lie over this page's controls until they are hidden.
    ASSERT_TRUE(driver::ClickControlUntil(
        main_, "界面美化"_gbk, [&] { return driver::IsShown(main_, "替换"_gbk) && !driver::IsShown(main_, "恢复"_gbk); }))
        << "the page button did not show the HUD page";
    // The box as 自动搜索 fills it (the start-up's own filling is the
    // start-up's test).
    ASSERT_NO_FATAL_FAILURE(AutoSearch(game_));
  }

  void TearDown() override {
    keldra_.reset();
    driver::SetInstallPath(std::nullopt);
  }

  // The page's box: waits for it, reads it, and answers it.
  std::string AnswerBox() {
    HWND box = driver::WaitForMessageBox(kHudMessageTitle, keldra_->Pid(), 20000);
    if (!box) return "(no box)";
    const std::string text = driver::MessageBoxText(box);
    EXPECT_TRUE(driver::AnswerMessageBox(box));
    return text;
  }

  void Install(int row) {
    driver::ClickListItem(main_, "列表框EX1"_gbk, row);
    ASSERT_TRUE(driver::WaitUntil([&] { return driver::ListCurrentIndex(main_, "列表框EX1"_gbk) == row; }, 5000));
    driver::ClickControl(main_, "替换"_gbk);
  }

  // The folder box refilled by 自动搜索 from a new registry value.
  void AutoSearch(const std::optional<std::wstring>& folder) {
    ASSERT_TRUE(driver::SetInstallPath(folder ? std::optional<std::string>(WideToGbk(*folder)) : std::nullopt));
    driver::ClickControl(main_, "按钮EX1"_gbk);
    const std::string expected = folder ? WideToGbk(*folder) : "";
    ASSERT_TRUE(driver::WaitUntil([&] { return driver::ControlText(main_, "编辑框EX1"_gbk) == expected; }, 5000));
  }

  // The stock folder after a skin's install: the pack file, and its textures
  // in place of (or beside) the stock ones.
  Files Installed(const Files& before, const HudSkinEntry& skin) {
    Files expected = before;
    for (auto& [name, bytes] : PackTextures(skin.pack)) expected[name] = bytes;
    expected[GbkToWide(skin.fileName)] = Bytes(EmbeddedBlob(skin.pack).begin(), EmbeddedBlob(skin.pack).end());
    return expected;
  }

  driver::TempFolder temp_;
  std::wstring game_, textures_;
  Files stock_;
  std::optional<driver::KeldraProcess> keldra_;
  HWND main_ = nullptr;
};

TEST_F(HudPage, PickingASkinPreviewsIt) {
  HWND picture = driver::FindControl(main_, "图片框EX1"_gbk);
  ASSERT_NE(picture, nullptr);
  RECT r{};
  GetWindowRect(picture, &r);
  // Nothing until a skin is picked. Waited for: under load the screen may
  // still show the home page's picture there for a moment after the switch.
  EXPECT_TRUE(driver::WaitUntil([&] { return driver::DistinctColours(r) < 8; }, 5000));
  driver::ClickListItem(main_, "列表框EX1"_gbk, 3);
  EXPECT_TRUE(driver::WaitUntil([&] { return driver::DistinctColours(r) > 200; }, 5000));
  driver::SaveScreenshot(driver::ArtifactPath(L"hud_page_preview.png"));
  EXPECT_EQ(ReadFolder(textures_), stock_);  // a preview writes nothing
}

// Row 3 writes "海盗.Zip" and replaces exactly its two textures; the box
// says so only once they are in place (read while the box is still up).
TEST_F(HudPage, Row3WritesItsPackAndReplacesExactlyItsTwoTextures) {
  const HudSkinEntry& skin = *HudSkinAt(3);
  const Files pack = PackTextures(skin.pack);
  ASSERT_EQ(NamesOf(pack), (std::vector<std::wstring>{L"Clarity_HUDAtlas.dds", L"Clarity_MenuAtlas.dds"}));
  Install(3);
  HWND box = driver::WaitForMessageBox(kHudMessageTitle, keldra_->Pid(), 20000);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(driver::MessageBoxText(box), "替换成功！"_gbk);
  const Files after = ReadFolder(textures_);
  EXPECT_TRUE(driver::AnswerMessageBox(box));
  EXPECT_EQ(after, Installed(stock_, skin));
  EXPECT_TRUE(after.contains(L"\u6D77\u76D7.Zip"));  // 海盗.Zip
}

TEST_F(HudPage, Row4ExtractsItsTenTextures) {
  const HudSkinEntry& skin = *HudSkinAt(4);
  ASSERT_EQ(PackTextures(skin.pack).size(), 10u);
  Install(4);
  EXPECT_EQ(AnswerBox(), "替换成功！"_gbk);
  EXPECT_EQ(ReadFolder(textures_), Installed(stock_, skin));
}

// A restore puts back the 18 stock files and leaves what skins added.
TEST_F(HudPage, Row7ThenRestoreLeavesTheAddedTexturesBesideTheStockOnes) {
  const HudSkinEntry& skin = *HudSkinAt(7);
  Install(7);
  EXPECT_EQ(AnswerBox(), "替换成功！"_gbk);
  const Files afterSkin = ReadFolder(textures_);
  ASSERT_EQ(afterSkin, Installed(stock_, skin));

  driver::ClickControl(main_, "还原"_gbk);
  EXPECT_EQ(AnswerBox(), "还原成功！"_gbk);
  Files expected = afterSkin;
  const Files stockPack = PackTextures(StockHudPack.pack);
  ASSERT_EQ(stockPack.size(), 18u);
  for (const auto& [name, bytes] : stockPack) expected[name] = bytes;
  const std::span<const uint8_t> stockBlob = EmbeddedBlob(StockHudPack.pack);
  expected[L"\u539F\u6587\u4EF6.Zip"] = Bytes(stockBlob.begin(), stockBlob.end());  // 原文件.Zip
  const Files after = ReadFolder(textures_);
  EXPECT_EQ(after, expected);
  EXPECT_EQ(after.size(), 18u + 2u + 2u);
  EXPECT_EQ(after.at(L"Clarity_JungleTimersAtlas.dds"), afterSkin.at(L"Clarity_JungleTimersAtlas.dds"));
  EXPECT_EQ(after.at(L"ScoreboardAtlas.dds"), afterSkin.at(L"ScoreboardAtlas.dds"));
}

TEST_F(HudPage, ReadOnlyTextureIsReplaced) {
  const std::wstring atlas = textures_ + L"\\Clarity_HUDAtlas.dds";
  ASSERT_TRUE(SetFileAttributesW(atlas.c_str(), FILE_ATTRIBUTE_READONLY));
  Install(3);
  EXPECT_EQ(AnswerBox(), "替换成功！"_gbk);
  EXPECT_EQ(ReadFolder(textures_), Installed(stock_, *HudSkinAt(3)));
}

// Two clicks before the first worker is done: two workers, two boxes, and
// the folder as one install leaves it.
TEST_F(HudPage, TwoInstallsClickedAtOnceBothComplete) {
  driver::ClickListItem(main_, "列表框EX1"_gbk, 4);
  ASSERT_TRUE(driver::WaitUntil([&] { return driver::ListCurrentIndex(main_, "列表框EX1"_gbk) == 4; }, 5000));
  driver::ClickControlRapidly(main_, "替换"_gbk, 2);
  ASSERT_TRUE(driver::WaitUntil(
      [&] { return driver::MessageBoxes(kHudMessageTitle, keldra_->Pid()).size() == 2; }, 20000));
  for (HWND box : driver::MessageBoxes(kHudMessageTitle, keldra_->Pid())) {
    EXPECT_EQ(driver::MessageBoxText(box), "替换成功！"_gbk);
  }
  EXPECT_EQ(ReadFolder(textures_), Installed(stock_, *HudSkinAt(4)));
  for (HWND box : driver::MessageBoxes(kHudMessageTitle, keldra_->Pid())) EXPECT_TRUE(driver::AnswerMessageBox(box));
}

// Each failure gives its own message, in the same box and title, and changes
// no texture.
TEST_F(HudPage, FailuresAreToldAndChangeNoTexture) {
  const std::string pirate(HudSkinAt(3)->fileName);
  auto message = [&](HudAction action, HudResult result, std::string pack, zip::Outcome x = {}) {
    return HudMessage(action, HudOutcome{result, std::move(pack), std::move(x)});
  };

  // Nothing chosen in the list.
  driver::ClickControl(main_, "替换"_gbk);
  EXPECT_EQ(AnswerBox(), message(HudAction::kInstall, HudResult::kNoSkinSelected, ""));
  EXPECT_EQ(ReadFolder(textures_), stock_);

  // An empty box.
  AutoSearch(std::nullopt);
  Install(3);
  EXPECT_EQ(AnswerBox(), message(HudAction::kInstall, HudResult::kFolderEmpty, pirate));
  driver::ClickControl(main_, "还原"_gbk);
  EXPECT_EQ(AnswerBox(), message(HudAction::kRestore, HudResult::kFolderEmpty, std::string(StockHudPack.fileName)));
  EXPECT_EQ(ReadFolder(textures_), stock_);

  // A folder without Game\DATA\Menu\Textures.
  const std::wstring other = temp_.Path() + L"\\\u522B\u7684\u76EE\u5F55";  // 别的目录
  ASSERT_TRUE(CreateDirectoryW(other.c_str(), nullptr));
  AutoSearch(other);
  driver::ClickControl(main_, "替换"_gbk);
  EXPECT_EQ(AnswerBox(), message(HudAction::kInstall, HudResult::kNoTexturesFolder, pirate));
  EXPECT_TRUE(ReadFolder(other).empty());
  EXPECT_EQ(ReadFolder(textures_), stock_);

  // A texture the game holds open without sharing (the pack's second one):
  // not one texture changes; the pack file is the only thing written.
  AutoSearch(game_);
  HANDLE held = CreateFileW((textures_ + L"\\Clarity_MenuAtlas.dds").c_str(), GENERIC_READ, 0, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  driver::ClickControl(main_, "替换"_gbk);
  const std::string text = AnswerBox();
  CloseHandle(held);
  EXPECT_EQ(text, message(HudAction::kInstall, HudResult::kExtractFailed, pirate,
                          zip::Outcome{0, zip::Failure::kHeldOpen, "Clarity_MenuAtlas.dds", 0}));
  EXPECT_NE(text.find("Clarity_MenuAtlas.dds"), std::string::npos);
  Files expected = stock_;
  const std::span<const uint8_t> pack = EmbeddedBlob(HudSkinAt(3)->pack);
  expected[GbkToWide(pirate)] = Bytes(pack.begin(), pack.end());
  EXPECT_EQ(ReadFolder(textures_), expected);
}

// 自动搜索 reads the game's InstallPath from the registry's 32-bit view,
// where the game's 32-bit installer writes it, and empties the box when the
// value is missing.
TEST_F(HudPage, AutoSearchFillsTheBoxFromThe32BitViewAndEmptiesIt) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Tencent\\LOL", 0, nullptr, 0,
                            KEY_SET_VALUE | KEY_WOW64_64KEY, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  const std::wstring decoy = L"D:\\64-bit view";
  RegSetValueExW(key, L"InstallPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(decoy.c_str()),
                 static_cast<DWORD>((decoy.size() + 1) * sizeof(wchar_t)));

  AutoSearch(temp_.Path() + L"\\\u6E38\u620F");  // 游戏: the box shows the 32-bit view's value
  AutoSearch(std::nullopt);                       // and nothing when that value is missing
  EXPECT_EQ(driver::ControlText(main_, "编辑框EX1"_gbk), "");

  RegDeleteValueW(key, L"InstallPath");
  RegCloseKey(key);
}

}  // namespace
