// Finding Keldra's windows and controls from another process, and reading
// their state. Controls are found by their layout names: a control's Win32
// id is its index in the window's layout plus kit::kFirstControlId.
#pragma once
#include <windows.h>

#include <map>
#include <string>
#include <string_view>

#include "platform/kit/layout.h"

namespace driver {

// The layout control of `window` by its name (GBK), at any depth (controls
// inside frames included); nullptr when there is none. Without a layout, the
// main window's.
HWND FindControl(HWND window, std::string_view name);
HWND FindControl(HWND window, const kit::WindowSpec& layout, std::string_view name);
// Every layout control of the main window that has a window of its own, by
// name, found in one walk (FindControl walks once per call).
std::map<std::string, HWND> ControlWindows(HWND window);
bool IsShown(HWND window, std::string_view name);  // the control's own visible style
bool IsShown(HWND control);
bool IsEnabledControl(HWND window, std::string_view name);
std::string ControlText(HWND window, std::string_view name);  // GBK, as the control shows it now
// A SuperbuttonEx's selected look: the kit marks the button's window with
// kit::kSelectedLookProperty while the look is on.
bool HasSelectedLook(HWND window, std::string_view name);
bool HasSelectedLook(HWND control);
RECT ScreenRectOf(HWND window, std::string_view name);  // empty when there is no such control
std::string WindowTextGbk(HWND hwnd);
POINT CentreOf(HWND hwnd);  // screen pixels
bool IsChecked(HWND window, std::string_view name);

int ListCount(HWND window, std::string_view list);
std::string ListItemText(HWND window, std::string_view list, int index);  // GBK, index from 1
int ListCurrentIndex(HWND window, std::string_view list);                 // from 1; 0 none

// The picture control `name` of the main window: the frame count of the
// picture it shows (0 for none) and the frame shown; -1 when it cannot be
// asked.
int PictureFrameCount(HWND window, std::string_view name);
int PictureCurrentFrame(HWND window, std::string_view name);

}  // namespace driver
