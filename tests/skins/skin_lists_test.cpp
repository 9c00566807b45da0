// The skin lists of the real program, as the player sees them after start.
#include <gtest/gtest.h>

#include "skins/skin_tables.h"
#include "tests/support/keldra_driver.h"
#include "platform/gbk_literal.h"

namespace {

TEST(SkinLists, StartUpFillsBothListsInTableOrderWithNothingChosen) {
  driver::KeldraProcess keldra;
  HWND main = keldra.WaitForMainWindow();
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(driver::ShowPage(main, "界面美化"_gbk));
  ASSERT_EQ(driver::ListCount(main, "列表框EX1"_gbk), kHudSkinCount);
  for (const HudSkinEntry& row : HudSkinTable()) {
    EXPECT_EQ(driver::ListItemText(main, "列表框EX1"_gbk, row.index), row.listText);
  }
  EXPECT_EQ(driver::ListCurrentIndex(main, "列表框EX1"_gbk), 0);
  ASSERT_TRUE(driver::ShowPage(main, "地图美化"_gbk));
  ASSERT_EQ(driver::ListCount(main, "列表框EX3"_gbk), kMapSkinCount);
  for (const MapSkinEntry& row : MapSkinTable()) {
    EXPECT_EQ(driver::ListItemText(main, "列表框EX3"_gbk, row.index), row.listText);
  }
  EXPECT_EQ(driver::ListCurrentIndex(main, "列表框EX3"_gbk), 0);
}

}  // namespace
