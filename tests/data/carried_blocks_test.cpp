// Every carried block is in the image, equals the asset it was built from,
// and the archive-list texts are byte for byte what the game expects.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data/blobs.h"
#include "platform/gbk_literal.h"

namespace {

// The source tree as the test program sees it: under Wine the build's Unix
// paths are reachable through drive Z:.
std::filesystem::path DataDir() {
  std::string dir = KELDRA_DATA_DIR;
  if (!dir.empty() && dir.front() == '/') dir = "Z:" + dir;
  std::replace(dir.begin(), dir.end(), '/', '\\');
  return std::filesystem::path(dir);
}

std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<BlobId> ProgramBlocks() {
  std::vector<BlobId> ids{BlobId::StockHudPack};
  for (int k = 1; k <= 9; ++k) ids.push_back(HudPack(k));
  for (int k = 1; k <= 25; ++k) ids.push_back(HeroPicture(k));
  for (int k = 1; k <= 9; ++k) ids.push_back(HudPreview(k));
  for (int k = 1; k <= 5; ++k) ids.push_back(MapPreview(k));
  ids.push_back(BlobId::HomePicture1);
  ids.push_back(BlobId::HomePicture2);
  ids.push_back(BlobId::ClientZipsDefault);
  for (int k = 1; k <= 5; ++k) ids.push_back(ClientZipsForMap(k));
  return ids;
}

struct ResourceLine {
  int id;
  std::string file;
};

// resources.rc lines of the form:  100 RCDATA "assets/packs/stock.zip"
std::vector<ResourceLine> ReadResourceScript() {
  std::ifstream in(DataDir() / "resources.rc");
  std::vector<ResourceLine> lines;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    int id = 0;
    std::string kind, file;
    if (!(words >> id >> kind) || kind != "RCDATA") continue;
    words >> std::quoted(file);
    lines.push_back({id, file});
  }
  return lines;
}

TEST(CarriedBlocks, ProgramCarriesItsFiftySevenBlocksAndTheAboutPictures) {
  auto ids = ProgramBlocks();
  ASSERT_EQ(ids.size(), 57u);
  for (int k = 1; k <= 4; ++k) ids.push_back(AboutPicture(k));
  for (BlobId id : ids) {
    SCOPED_TRACE(static_cast<int>(id));
    EXPECT_FALSE(EmbeddedBlob(id).empty());
  }
}

TEST(CarriedBlocks, EachBlockHoldsExactlyTheBytesOfItsAsset) {
  auto lines = ReadResourceScript();
  ASSERT_EQ(lines.size(), 61u) << "resources.rc not found or incomplete under " << DataDir().string();
  std::set<int> listed;
  for (const auto& line : lines) {
    SCOPED_TRACE(line.file);
    listed.insert(line.id);
    auto expected = ReadFile(DataDir() / std::filesystem::path(line.file).make_preferred());
    ASSERT_FALSE(expected.empty());
    auto blob = EmbeddedBlob(static_cast<BlobId>(line.id));
    ASSERT_EQ(blob.size(), expected.size());
    EXPECT_TRUE(std::equal(blob.begin(), blob.end(), expected.begin()));
  }
  EXPECT_EQ(listed.size(), lines.size()) << "an id is listed twice";
}

TEST(CarriedBlocks, IdsOutsideTheTableGiveNothing) {
  for (int id : {0, 99, 110, 200, 226, 300, 310, 406, 503, 606, 700, 705}) {
    SCOPED_TRACE(id);
    EXPECT_TRUE(EmbeddedBlob(static_cast<BlobId>(id)).empty());
  }
}

// The game's archive list: names joined by CR LF, nothing after the last,
// no byte-order mark; map names in GBK (this file is compiled to GBK).
TEST(CarriedBlocks, ArchiveListsAreTheDefaultNamesPlusOneMap) {
  const char* const defaultNames[] = {
      "Aatrox.zip", "Azir.zip", "CharacterAnimations.zip", "CharacterAnimations1.zip",
      "CharacterAnimations2.zip", "CharacterAnimations3.zip", "CharacterAnimations4.zip",
      "Characters.zip", "CharacterSkins.zip", "CharacterSkins1.zip", "CharacterTextures.zip",
      "CharacterTextures1.zip", "CharacterTextures2.zip", "CharacterTextures3.zip",
      "CharacterTextures4.zip", "CharacterTextures5.zip", "CharacterTextures6.zip",
      "CharacterTextures7.zip", "CharacterTextures8.zip", "CharacterTextures9.zip",
      "Datas.zip", "Datas1.zip", "Datas2.zip", "Datas3.zip", "Jinx.zip", "Loading.zip",
      "Lucian.zip", "Particles.zip", "ParticleTextrues.zip", "ParticleTextrues1.zip",
      "ParticleTextrues2.zip", "ParticleTextrues3.zip", "ParticleTextrues4.zip", "Yasuo.zip"};
  std::string defaultList;
  for (const char* name : defaultNames) {
    if (!defaultList.empty()) defaultList += "\r\n";
    defaultList += name;
  }
  ASSERT_EQ(defaultList.size(), 667u);

  struct Case {
    BlobId id;
    std::string lastName;  // empty for the default list
  };
  const Case cases[] = {
      {BlobId::ClientZipsDefault, ""},
      {ClientZipsForMap(1), "城市之风.zip"_gbk},
      {ClientZipsForMap(2), "神秘峡谷.zip"_gbk},
      {ClientZipsForMap(3), "冰雪时节.zip"_gbk},
      {ClientZipsForMap(4), "沙滩地图.zip"_gbk},
      {ClientZipsForMap(5), "夜间沙滩.zip"_gbk},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.id));
    std::string expected = defaultList;
    if (!c.lastName.empty()) {
      ASSERT_EQ(c.lastName.size(), 12u) << "not compiled as GBK";
      expected += "\r\n" + c.lastName;
    }
    auto blob = EmbeddedBlob(c.id);
    std::string actual(blob.begin(), blob.end());
    EXPECT_EQ(actual.size(), c.lastName.empty() ? 667u : 681u);
    EXPECT_EQ(actual, expected);
  }
}

}  // namespace
