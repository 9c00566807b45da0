// What the driver's own files share and tests do not call.
#pragma once
#include <windows.h>

#include <string_view>
#include <vector>

namespace driver::detail {

// The visible top-level window of process `pid` (0: any) with this title,
// and this class unless `className` is empty; nullptr when there is none.
HWND FindTop(DWORD pid, std::wstring_view title, std::wstring_view className);
// Real clicks at each point in turn, sent as one batch of input so that none
// waits for the program.
void ClickPointsAtOnce(const std::vector<POINT>& points);

}  // namespace driver::detail
