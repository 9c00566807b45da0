// The blocks of bytes the program carries inside its image: packs, pictures
// and list texts. Each is a Windows resource (RCDATA) of its own.
#pragma once
#include <cstdint>
#include <span>

enum class BlobId : int {
  // HUD packs (ZIP): the stock textures, then skins 1-9 in list order.
  StockHudPack = 100,
  HudPack1 = 101,  // .. HudPack9 = 109
  // Champion pictures (JPEG 980 x 500), heroes 1-25 in list order.
  HeroPicture1 = 201,  // .. HeroPicture25 = 225
  // HUD skin previews, skins 1-9.
  HudPreview1 = 301,  // .. HudPreview9 = 309
  // Map previews, maps 1-5.
  MapPreview1 = 401,  // .. MapPreview5 = 405
  // Animated home-page pictures (GIF 281 x 339).
  HomePicture1 = 501,
  HomePicture2 = 502,
  // The game's archive list: the default, then the variants of maps 1-5.
  ClientZipsDefault = 600,
  ClientZipsMap1 = 601,  // .. ClientZipsMap5 = 605
  // About-page pictures (not among the program's 57 blocks; held by the layout),
  // PNG 96 x 100: 1 the avatar, 2 QQ, 3 微信, 4 支付宝.
  AboutPicture1 = 701,  // .. AboutPicture4 = 704
};

constexpr BlobId HudPack(int skin) { return static_cast<BlobId>(100 + skin); }          // 1-9
constexpr BlobId HeroPicture(int hero) { return static_cast<BlobId>(200 + hero); }      // 1-25
constexpr BlobId HudPreview(int skin) { return static_cast<BlobId>(300 + skin); }       // 1-9
constexpr BlobId MapPreview(int map) { return static_cast<BlobId>(400 + map); }         // 1-5
constexpr BlobId ClientZipsForMap(int map) { return static_cast<BlobId>(600 + map); }   // 1-5
constexpr BlobId AboutPicture(int n) { return static_cast<BlobId>(700 + n); }           // 1-4

// The block's exact bytes; empty when the image does not carry it.
std::span<const uint8_t> EmbeddedBlob(BlobId id);
