// The main window's layout: the row of page buttons, the shared frame, the
// six pages' rows (each page adds its own: see *_page_layout.h) and the
// controls no page owns.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/gbk_literal.h"
#include "platform/kit/layout.h"
#include "shell/about_page_layout.h"

constexpr int kMainWindowWidth = 650;  // the whole window; the kit draws its own frame inside
constexpr int kMainWindowHeight = 452;

// The frame that every page draws on; the skin pages' list, picture and
// folder row and the home page's scrolling line sit inside it and are clipped
// by it.
constexpr std::string_view kHomeFrame = "外形框_首页"_gbk;

// At creation every page control is hidden except the home page's three, so
// the window opens on the home page before any button was pressed; 辅助首页
// bears the selected look. Every option check box starts unchecked. With
// `blobs`, the picture boxes that the layout fills get their pictures (the
// returned layout then refers to the blobs' bytes); without, they start empty.
kit::WindowSpec MainWindowLayout(BlobSource blobs = nullptr);

// The pictures the layout itself carries: the about page's four.
std::span<const LayoutPicture> MainWindowLayoutPictures();
