#include "shell/pages.h"

#include "platform/kit/kit.h"

namespace {

void Apply(kit::Window& mainWindow, const std::vector<VisibilityWrite>& writes, bool hidesOnly) {
  for (const VisibilityWrite& write : writes) {
    if (hidesOnly && write.visible) continue;
    if (kit::Control* control = mainWindow.Find(write.control)) control->SetVisible(write.visible);
  }
}

}  // namespace

void HideAllPages(kit::Window& mainWindow) {
  // The home page's own writes without its shows: what the start-up needs,
  // since the home page's three are visible from the layout.
  Apply(mainWindow, PageVisibilityWrites(MainWindowPage::HomePage), true);
}

void ShowPage(kit::Window& mainWindow, MainWindowPage page) {
  for (const PageButton& button : PageButtonRow()) {
    if (button.page) mainWindow.Get<kit::Superbutton>(button.name).SetSelectedLook(*button.page == page);
  }
  Apply(mainWindow, PageVisibilityWrites(page), false);
}

void BindPageButtons(kit::Window& mainWindow) {
  kit::Window* window = &mainWindow;
  for (const PageButton& button : PageButtonRow()) {
    if (!button.page) continue;
    const MainWindowPage page = *button.page;
    mainWindow.Get<kit::Superbutton>(button.name).onClick = [window, page] { ShowPage(*window, page); };
  }
}
