// The common open and save dialogs (#32770 with the title the program set),
// answered as a player answers them.
#pragma once
#include <windows.h>

#include <string>

namespace driver {

// The name its file-name box proposes, wide.
std::wstring FileDialogFileName(HWND dialog);
// Types `path` into the file-name box and presses the dialog's OK button.
// Whether the box was found.
bool AnswerFileDialog(HWND dialog, const std::wstring& path);
// A player's whole answer to an open or save dialog of process `pid`: the
// path typed and OK pressed, a question whether to replace the file (a box
// of the dialog's title) answered Yes; whether the dialog is gone within the
// time.
bool CompleteFileDialog(HWND dialog, const std::wstring& path, DWORD pid, int timeoutMs = 10000);

}  // namespace driver
