// The main window's layout: the row of page buttons, the frames, every
// control of the six pages with its place, size, initial text and state, the
// two home-page timers, the script page's file dialog and the ZIP control.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

#include "data/blobs.h"
#include "platform/kit/layout.h"
#include "platform/gbk_literal.h"

constexpr int kMainWindowWidth = 650;  // the whole window; the kit draws its own frame inside
constexpr int kMainWindowHeight = 452;

// The frame that every page draws on; the skin pages' list, picture and
// folder row and the home page's scrolling line sit inside it and are clipped
// by it.
constexpr std::string_view kHomeFrame = "外形框_首页"_gbk;

// Where the layout's own pictures come from: EmbeddedBlob in the program.
using BlobSource = std::span<const uint8_t> (*)(BlobId);

// At creation every page control is hidden except the home page's three, so
// the window opens on the home page before any button was pressed; 辅助首页
// bears the selected look. Every option check box starts unchecked. With
// `blobs`, the picture boxes that the layout fills get their pictures (the
// returned layout then refers to the blobs' bytes); without, they start empty.
kit::WindowSpec MainWindowLayout(BlobSource blobs = nullptr);

// The pictures the layout itself carries: the about page's four.
struct LayoutPicture {
  std::string_view control;
  BlobId picture;
};
std::span<const LayoutPicture> MainWindowLayoutPictures();
