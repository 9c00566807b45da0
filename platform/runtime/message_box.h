// The program's one message box, and the modality it shares with modal
// windows. The run time's box (rt::RuntimeMessageBox) and the kit's
// (kit::KitMessageBox) are two entries into it that differ only in which
// windows they hold disabled.
#pragma once
#include <windows.h>

#include <string_view>
#include <vector>

namespace rt {

// Which windows a box holds disabled while it shows.
enum class BoxModality {
  // The calling thread's top-level windows, by the system's task-modal box:
  // the run time's box.
  CallingThread,
  // Every other visible top-level window of the process, whichever thread
  // owns it, counted with modal windows (DisableOtherWindows); the window
  // that was active gets the activation back afterwards: the kit's box.
  WholeProgram,
};

// Shows the box on the calling thread (any thread), with no owner, and runs
// its loop there until the player closes it; gives the button pressed (IDOK
// ...). `style` as MessageBox (64 = information icon); its modality bits are
// replaced by `modality`'s. Texts are GBK.
int ShowMessageBox(std::string_view text, unsigned style, std::string_view caption, BoxModality modality);

// Disables every visible, enabled top-level window of this process except
// `except`, counting nested disables, so that a window is enabled again only
// when the last box or modal window that disabled it has gone. Gives what it
// counted, to be handed back to EnableWindowsAgain exactly once. A window
// disabled by someone else is left to them.
std::vector<HWND> DisableOtherWindows(HWND except);
void EnableWindowsAgain(const std::vector<HWND>& windows);

}  // namespace rt
