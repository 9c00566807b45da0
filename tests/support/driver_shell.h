// The desktop shell as Keldra meets it: its notification area and the
// tooltip windows of its icons and balloons.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace driver {

// Whether the shell's notification area holds the icon `id` of window
// `owner` (of any process) right now. Asked by modifying nothing of it: the
// shell answers such a request with success only for an icon it has.
bool ShellHasTrayIcon(HWND owner, UINT id = 1);
// Visible balloon tips of the shell (tooltip windows of another process
// than this one), with their texts as they show them (GBK).
std::vector<std::string> ShownBalloonTexts();
// The shell's tooltip windows (those of other processes, shown or not) as
// the shell holds them, read out of its own memory: the texts of each
// window's tools, GBK. A tray icon's tip is the text of a tool, and so is a
// balloon's text (a balloon is such a window, shown; Wine's comctl32 does
// not give its title back, which only a screenshot shows).
struct ShellTooltip {
  std::vector<std::string> tools;
  bool shown = false;
  RECT rect{};  // on the screen
};
std::vector<ShellTooltip> ShellTooltips();

}  // namespace driver
