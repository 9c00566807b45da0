// Where an image lies in the bytes of an ICO file, checked against the bytes
// themselves: the icon may come from anywhere, so no offset or size it
// states is trusted before it is compared with what was actually given.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

struct IcoImage {
  std::size_t offset;  // of the image's bytes in the file
  std::size_t size;    // its byte count as the directory entry states it
  int width;           // the directory entry's bytes, as read (0 stands for 256)
  int height;
};

// The image of directory entry `index` (the 16-byte ICONDIRENTRY at
// 6 + 16 * index). The header's count is not consulted: the entry only has
// to lie inside the bytes. Empty when the entry or the image it points to
// does not lie wholly inside `ico`, the image is empty, or its own header
// (a PNG signature, or a BITMAPINFOHEADER whose pixels and mask need no more
// bytes than the entry gives) does not fit it.
std::optional<IcoImage> FindIcoImage(std::span<const uint8_t> ico, int index);
