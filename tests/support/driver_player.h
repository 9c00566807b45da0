// A player's acts on Keldra's controls: clicks on buttons, pages and list
// rows, typing into boxes, closing the program.
#pragma once
#include <windows.h>

#include <functional>
#include <span>
#include <string_view>

namespace driver {

class KeldraProcess;

void ClickControl(HWND window, std::string_view name);
// Brings Keldra's window to the front with the keyboard focus, as a player's
// click on it does, so that the next click acts on the control it lands on
// rather than on the activation.
bool Activate(HWND main);
// Clicks a page button of the main window and waits until it bears the
// selected look. A page's controls have windows of their own only once the
// page has first shown: a test looks at a page as the player does.
bool ShowPage(HWND main, std::string_view button);
// Clicks the control until `done` holds, waiting `timeoutMs` after each
// click, at most `attempts` times: Wine's virtual desktop now and then drops
// a click on a loaded machine. Only for clicks whose repeat does nothing
// more (a page button, a list row). False when `done` never held.
bool ClickControlUntil(HWND window, std::string_view name, const std::function<bool()>& done, int attempts = 3,
                       int timeoutMs = 3000);
// Real clicks on the control, back to back with no pause between them, each
// at another point of it (so that two are not one double click): for
// clicks that must all arrive before the program has answered the first.
void ClickControlRapidly(HWND window, std::string_view name, int times);
// Presses a button or check box of the window: a real click at its centre
// when the player could click it there (shown, enabled, and the window at
// that point), else a posted BM_CLICK (a control under another window, or
// disabled, which then does nothing). Posted, so a handler that opens a
// modal dialog does not hold the caller.
void PressControl(HWND window, std::string_view name);
// Replaces a box's whole text as typing would (select all, then a
// replacement that raises the box's change notification); not for the key
// boxes, which take only key presses.
void SetControlText(HWND window, std::string_view name, std::string_view gbk);
// A real click on the close button of a kit window's title strip.
void ClickCloseButton(HWND window);
// A player's click that ends the program (`click`, on the close button of
// the main window or on the exit button), with the main window brought to
// the front first; clicked again while the program still runs after a
// while, since Wine's virtual desktop now and then loses a click on a
// loaded machine (a click that ended nothing did nothing). The exit code,
// -1 when it did not end.
int ClickUntilEnded(const KeldraProcess& keldra, HWND main, const std::function<void()>& click);
int CloseWithCloseButton(const KeldraProcess& keldra, HWND main);
// Clicks item `index` (from 1) of a list box control of the window.
void ClickListItem(HWND window, std::string_view list, int index);

// Real clicks on the named controls in turn, back to back with no pause
// between them (one batch of input): for clicks on several buttons that must
// all arrive before the program has answered the first. A name may repeat.
void ClickControlsInTurn(HWND window, std::span<const std::string_view> names);

}  // namespace driver
