// The about page: labels and four pictures, nothing else; it has no
// behaviour beyond being shown. Its control names are written here only.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "data/blobs.h"
#include "platform/kit/control_name.h"

// Where the layout's own pictures come from: EmbeddedBlob in the program.
using BlobSource = std::span<const uint8_t> (*)(BlobId);

// The pictures the layout itself carries: the about page's four.
struct LayoutPicture {
  std::string_view control;
  BlobId picture;
};
std::span<const LayoutPicture> AboutPagePictures();

// The page's rows, hidden; with `blobs` the four picture boxes hold their
// pictures (the rows then refer to the blobs' bytes), else they are empty.
void AddAboutPageRows(std::vector<kit::ControlSpec>& rows, BlobSource blobs);
