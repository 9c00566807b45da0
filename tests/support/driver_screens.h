// What the screen shows: screenshots for people, colour counts for tests.
#pragma once
#include <windows.h>

#include <string>

namespace driver {

// The whole screen as a PNG file; whether it was written.
bool SaveScreenshot(const std::wstring& path);
// The colours of a screen rectangle (for checking that something is drawn):
// how many distinct colours it holds.
int DistinctColours(RECT screenRect);

}  // namespace driver
