// The home page's controls: the picture zuo1 that 时钟1 turns, the welcome
// text beside it, and the line that 时钟2 scrolls leftwards through the
// shared frame. Their names are written here and nowhere else.
#pragma once
#include <string_view>
#include <vector>

#include "platform/gbk_literal.h"
#include "platform/kit/control_name.h"

namespace home_page {
inline constexpr kit::Name<kit::Picture> kPicture{"zuo1"};
inline constexpr kit::Name<kit::Label> kWelcome{"标签EX6"_gbk};
inline constexpr kit::Name<kit::Label> kScrollingLine{"标签EX5"_gbk};
inline constexpr kit::Name<kit::Timer> kPictureTimer{"时钟1"_gbk};
inline constexpr kit::Name<kit::Timer> kScrollTimer{"时钟2"_gbk};
}  // namespace home_page

struct HomePage {
  kit::Picture& picture;
  kit::Label& welcome;
  kit::Label& scrollingLine;
  kit::Timer& pictureTimer;
  kit::Timer& scrollTimer;

  template <typename W>
  static HomePage In(const W& window) {
    using namespace home_page;
    return {kit::Bind(window, kPicture), kit::Bind(window, kWelcome), kit::Bind(window, kScrollingLine),
            kit::Bind(window, kPictureTimer), kit::Bind(window, kScrollTimer)};
  }
};

// The page's rows, shown from creation (the window opens on the home page);
// the scrolling line lies in `frame`. The two timers come stopped.
void AddHomePageRows(std::vector<kit::ControlSpec>& rows, std::string_view frame);
