// The home page's scrolling line: where 标签EX5 goes on each tick of its
// timer. It moves one pixel left per tick; at -765 the 760-pixel label has
// just left its frame on the left, and it comes back at 300, about the
// middle of the frame.
#pragma once

inline constexpr int kMarqueeLeftGone = -765;
inline constexpr int kMarqueeLeftAgain = 300;

constexpr int NextMarqueeLeft(int left) {
  --left;
  return left == kMarqueeLeftGone ? kMarqueeLeftAgain : left;
}
