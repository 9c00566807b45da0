// The skin tables by the rules the pages rely on: rows numbered by their list
// position, one file and one carried block per row, file names of the kinds
// the game folder expects.
#include "skins/skin_tables.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

bool EndsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

TEST(SkinTables, HudRowsAreNumberedByListPositionWithTheirOwnPackAndFile) {
  ASSERT_EQ(HudSkinTable().size(), static_cast<size_t>(kHudSkinCount));
  std::set<std::string_view> files, texts;
  std::set<BlobId> blobs;
  for (int i = 1; i <= kHudSkinCount; ++i) {
    const HudSkinEntry* row = HudSkinAt(i);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->index, i);
    EXPECT_TRUE(EndsWith(row->fileName, ".Zip")) << i;
    EXPECT_NE(row->fileName, StockHudPack.fileName) << i;
    files.insert(row->fileName);
    texts.insert(row->listText);
    blobs.insert(row->pack);
    blobs.insert(row->preview);
  }
  EXPECT_EQ(files.size(), 9u);
  EXPECT_EQ(texts.size(), 9u);
  EXPECT_EQ(blobs.size(), 18u);
  EXPECT_EQ(blobs.count(StockHudPack.pack), 0u);
  EXPECT_EQ(HudSkinAt(0), nullptr);
  EXPECT_EQ(HudSkinAt(10), nullptr);
}

TEST(SkinTables, MapRowsNameTwelveByteArchivesWithTheirOwnList) {
  ASSERT_EQ(MapSkinTable().size(), static_cast<size_t>(kMapSkinCount));
  std::set<std::string_view> files;
  std::set<BlobId> lists;
  for (int i = 1; i <= kMapSkinCount; ++i) {
    const MapSkinEntry* row = MapSkinAt(i);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->index, i);
    // Four GBK characters and ".zip": the list variants are the default
    // list's 667 bytes, CR LF and these 12.
    EXPECT_EQ(row->fileName.size(), 12u) << i;
    EXPECT_TRUE(EndsWith(row->fileName, ".zip")) << i;
    files.insert(row->fileName);
    lists.insert(row->clientZips);
  }
  EXPECT_EQ(files.size(), 5u);
  EXPECT_EQ(lists.size(), 5u);
  EXPECT_EQ(lists.count(BlobId::ClientZipsDefault), 0u);
  EXPECT_EQ(MapSkinAt(0), nullptr);
  EXPECT_EQ(MapSkinAt(6), nullptr);
}

}  // namespace
