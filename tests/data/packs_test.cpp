// The ten HUD packs: plain ZIP archives (deflate, no folders, no comment, no
// encryption) whose entries are exactly the textures the game reads, each a
// valid DDS (or, once, TGA) file; every pack's textures look different.
#include <gtest/gtest.h>

#include <unzip.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/blobs.h"

namespace {

// minizip reading straight from the carried bytes.
struct MemoryStream {
  std::span<const uint8_t> bytes;
  uint64_t pos = 0;
};

voidpf ZCALLBACK MemOpen(voidpf opaque, const void*, int) { return opaque; }
uLong ZCALLBACK MemRead(voidpf, voidpf stream, void* buf, uLong size) {
  auto* s = static_cast<MemoryStream*>(stream);
  uint64_t n = std::min<uint64_t>(size, s->bytes.size() - std::min<uint64_t>(s->pos, s->bytes.size()));
  if (n) std::memcpy(buf, s->bytes.data() + s->pos, n);
  s->pos += n;
  return static_cast<uLong>(n);
}
uLong ZCALLBACK MemWrite(voidpf, voidpf, const void*, uLong) { return 0; }
ZPOS64_T ZCALLBACK MemTell(voidpf, voidpf stream) { return static_cast<MemoryStream*>(stream)->pos; }
long ZCALLBACK MemSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  auto* s = static_cast<MemoryStream*>(stream);
  uint64_t base = origin == ZLIB_FILEFUNC_SEEK_CUR ? s->pos : origin == ZLIB_FILEFUNC_SEEK_END ? s->bytes.size() : 0;
  if (base + offset > s->bytes.size()) return -1;
  s->pos = base + offset;
  return 0;
}
int ZCALLBACK MemClose(voidpf, voidpf) { return 0; }
int ZCALLBACK MemError(voidpf, voidpf) { return 0; }

struct Entry {
  std::string name;
  uLong method = 0;
  uLong flags = 0;
  std::vector<uint8_t> data;
  bool crcOk = false;
};

struct Archive {
  bool opened = false;
  uLong commentSize = 0;
  std::vector<Entry> entries;
};

Archive ReadArchive(std::span<const uint8_t> bytes) {
  Archive archive;
  MemoryStream stream{bytes};
  zlib_filefunc64_def io{MemOpen, MemRead, MemWrite, MemTell, MemSeek, MemClose, MemError, &stream};
  unzFile zip = unzOpen2_64("carried", &io);
  if (zip == nullptr) return archive;
  archive.opened = true;
  unz_global_info64 global{};
  unzGetGlobalInfo64(zip, &global);
  archive.commentSize = global.size_comment;
  for (int rc = unzGoToFirstFile(zip); rc == UNZ_OK; rc = unzGoToNextFile(zip)) {
    unz_file_info64 info{};
    char name[260] = {};
    if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) break;
    Entry entry;
    entry.name = name;
    entry.method = info.compression_method;
    entry.flags = info.flag;
    if (unzOpenCurrentFile(zip) == UNZ_OK) {
      entry.data.resize(info.uncompressed_size);
      int got = unzReadCurrentFile(zip, entry.data.data(), static_cast<unsigned>(entry.data.size()));
      bool whole = got == static_cast<int>(entry.data.size());
      entry.crcOk = unzCloseCurrentFile(zip) == UNZ_OK && whole;  // UNZ_CRCERROR on a bad checksum
    }
    archive.entries.push_back(std::move(entry));
  }
  unzClose(zip);
  return archive;
}

uint32_t Le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
int Le16(const uint8_t* p) { return p[0] | p[1] << 8; }

// An uncompressed DDS: 4-byte magic, 124-byte header with a 32-byte pixel
// format; returns its pixels, or an empty vector when the header is wrong.
std::vector<uint8_t> DdsPixels(const std::vector<uint8_t>& d) {
  if (d.size() < 128 || std::memcmp(d.data(), "DDS ", 4) != 0) return {};
  const uint8_t* h = d.data() + 4;
  const uint32_t required = 0x1 | 0x2 | 0x4 | 0x1000;  // CAPS HEIGHT WIDTH PIXELFORMAT
  uint32_t flags = Le32(h + 4), height = Le32(h + 8), width = Le32(h + 12), pitch = Le32(h + 16);
  const uint8_t* pf = h + 72;
  uint32_t pfFlags = Le32(pf + 4), bits = Le32(pf + 12);
  if (Le32(h) != 124 || (flags & required) != required || width == 0 || height == 0) return {};
  if (Le32(pf) != 32 || !(pfFlags & 0x40) || bits != 32) return {};  // RGB, 32 bits
  if ((flags & 0x8) && pitch != width * 4) return {};
  if (!(Le32(h + 104) & 0x1000)) return {};  // DDSCAPS_TEXTURE
  if (d.size() != 128 + size_t(width) * height * 4) return {};
  return {d.begin() + 128, d.end()};
}

// An uncompressed true-colour TGA with its 18-byte header.
bool IsTrueColourTga(const std::vector<uint8_t>& d) {
  if (d.size() < 18 || d[1] != 0 || d[2] != 2) return false;
  int width = Le16(&d[12]), height = Le16(&d[14]), bits = d[16];
  if (width == 0 || height == 0 || (bits != 24 && bits != 32)) return false;
  return d.size() >= 18u + d[0] + size_t(width) * height * bits / 8;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

struct PackCase {
  BlobId id;
  std::vector<std::string> entries;
};

const std::vector<PackCase>& Packs() {
  static const std::vector<PackCase> packs = {
      {BlobId::StockHudPack,
       {"AnimatedMeters.dds", "Clarity_AbilityAtlas.dds", "Clarity_HUDAtlas.dds", "Clarity_JungleTimers.dds",
        "Clarity_LevelUpAtlas.dds", "Clarity_LevelUpAtlas2.dds", "Clarity_MenuAtlas.dds", "FreljordHudAtlas.dds",
        "HUDAtlas.dds", "HUDCenterBar.tga", "JungleTimers.dds", "KindredUI_Atlas.dds", "MessageBox.dds",
        "MusicPlayerAtlas.dds", "SB_Hexakill_Atlas.dds", "Spectator.dds", "SpectatorUpdate.dds",
        "TitanBarKingPoroAtlas.dds"}},
      {HudPack(1),
       {"AnimatedMeters.dds", "Clarity_AbilityAtlas.dds", "Clarity_HUDAtlas.dds", "Clarity_JungleTimers.dds",
        "Clarity_LevelUpAtlas.dds", "Clarity_LevelUpAtlas2.dds", "Clarity_MenuAtlas.dds"}},
      {HudPack(2), {"Clarity_HUDAtlas.dds", "Clarity_JungleTimers.dds", "Clarity_MenuAtlas.dds", "JungleTimers.dds"}},
      {HudPack(3), {"Clarity_HUDAtlas.dds", "Clarity_MenuAtlas.dds"}},
      {HudPack(4),
       {"Clarity_AbilityAtlas.dds", "Clarity_HUDAtlas.dds", "Clarity_JungleTimers.dds", "Clarity_LevelUpAtlas.dds",
        "Clarity_MenuAtlas.dds", "JungleTimers.dds", "KindredUI_Atlas.dds", "SB_Hexakill_Atlas.dds",
        "Spectator.dds", "SpectatorUpdate.dds"}},
      {HudPack(5), {"Clarity_HUDAtlas.dds", "Clarity_JungleTimers.dds", "Clarity_MenuAtlas.dds"}},
      {HudPack(6), {"Clarity_HUDAtlas.dds", "Clarity_JungleTimers.dds", "Clarity_MenuAtlas.dds", "KindredUI_Atlas.dds"}},
      {HudPack(7),
       {"Clarity_HUDAtlas.dds", "Clarity_JungleTimersAtlas.dds", "KindredUI_Atlas.dds", "ScoreboardAtlas.dds"}},
      {HudPack(8), {"clarity_HUDAtlas.dds", "Clarity_JungleTimers.dds", "Clarity_MenuAtlas.dds"}},
      {HudPack(9), {"Clarity_HUDAtlas.dds", "Clarity_JungleTimers.dds", "Clarity_MenuAtlas.dds", "ScoreboardAtlas.dds"}},
  };
  return packs;
}

TEST(HudPacks, EntriesAreExactlyTheListedTexturesAtTheRoot) {
  for (const auto& pack : Packs()) {
    SCOPED_TRACE(static_cast<int>(pack.id));
    Archive archive = ReadArchive(EmbeddedBlob(pack.id));
    ASSERT_TRUE(archive.opened);
    EXPECT_EQ(archive.commentSize, 0u);
    std::vector<std::string> names;
    for (const auto& e : archive.entries) names.push_back(e.name);
    std::vector<std::string> expected = pack.entries;
    std::sort(names.begin(), names.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);  // case included: pack 8 has "clarity_HUDAtlas.dds"
  }
}

TEST(HudPacks, EveryEntryIsADeflatedUnencryptedValidTexture) {
  for (const auto& pack : Packs()) {
    for (const auto& e : ReadArchive(EmbeddedBlob(pack.id)).entries) {
      SCOPED_TRACE(std::to_string(static_cast<int>(pack.id)) + " " + e.name);
      EXPECT_EQ(e.method, static_cast<uLong>(Z_DEFLATED));
      EXPECT_EQ(e.flags & 1u, 0u) << "encrypted";
      EXPECT_EQ(e.name.find_first_of("/\\"), std::string::npos) << "not at the root";
      EXPECT_TRUE(e.crcOk) << "does not inflate to its checksum";
      if (e.name.ends_with(".tga"))
        EXPECT_TRUE(IsTrueColourTga(e.data));
      else
        EXPECT_FALSE(DdsPixels(e.data).empty()) << "not a valid uncompressed DDS";
    }
  }
}

// A later install can tell from a texture which pack it came from.
TEST(HudPacks, EachPackHasTexturesOfItsOwn) {
  std::set<std::vector<uint8_t>> hudAtlases;
  std::map<std::vector<uint8_t>, int> owner;
  for (const auto& pack : Packs()) {
    SCOPED_TRACE(static_cast<int>(pack.id));
    for (const auto& e : ReadArchive(EmbeddedBlob(pack.id)).entries) {
      if (Lower(e.name) == "clarity_hudatlas.dds") hudAtlases.insert(DdsPixels(e.data));
      auto [it, added] = owner.emplace(e.data, static_cast<int>(pack.id));
      EXPECT_TRUE(added || it->second == static_cast<int>(pack.id))
          << e.name << " equals a texture of pack " << it->second;
    }
  }
  EXPECT_EQ(hudAtlases.size(), Packs().size());
}

}  // namespace
