// Message boxes and dialogs (#32770) of Keldra, found, read and answered
// like any other window.
#pragma once
#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

namespace driver {

// A message box (#32770) with this title (GBK) of the process `pid` (0: any);
// nullptr when none shows within the time.
HWND WaitForMessageBox(std::string_view title, DWORD pid = 0, int timeoutMs = 10000);
std::string MessageBoxText(HWND box);  // GBK
void PressOk(HWND box);
// Presses OK until the box is gone (a press that comes while the box is
// still being set up can be lost); whether it went within the time.
bool AnswerMessageBox(HWND box, int timeoutMs = 5000);
// Every message box with this title of the process `pid` (0: any) showing now.
std::vector<HWND> MessageBoxes(std::string_view title, DWORD pid = 0);
// Every message box or dialog (#32770) of the process showing now, whatever
// its title.
std::vector<HWND> DialogsOf(DWORD pid);
// Whether a message box with this title shows right now.
bool MessageBoxShown(std::string_view title, DWORD pid = 0);
// A button of a dialog or message box by its id (IDOK, IDCANCEL, IDYES ...),
// posted.
void PressDialogButton(HWND dialog, int id);

}  // namespace driver
