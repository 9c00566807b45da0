#include "shell/pages.h"

#include <memory>

#include "platform/kit/control_name.h"
#include "platform/kit/kit.h"

namespace {
size_t Index(MainWindowPage page) { return static_cast<size_t>(page); }
}  // namespace

PageSwitch PageSwitch::In(const kit::Window& mainWindow) {
  PageSwitch pages{};
  for (const PageButton& button : PageButtonRow()) {
    if (!button.page) continue;
    pages.buttons[Index(*button.page)] = &kit::Bind(mainWindow, kit::Name<kit::Superbutton>{button.name});
    for (const VisibilityWrite& write : PageVisibilityWrites(*button.page)) {
      pages.writes[Index(*button.page)].emplace_back(&mainWindow.Get<kit::Control>(write.control), write.visible);
    }
  }
  return pages;
}

void HideAllPages(const PageSwitch& pages) {
  // The home page's own writes without its shows: what the start-up needs,
  // since the home page's three are visible from the layout.
  for (const auto& [control, visible] : pages.writes[Index(MainWindowPage::HomePage)]) {
    if (!visible) control->SetVisible(false);
  }
}

void ShowPage(const PageSwitch& pages, MainWindowPage page) {
  for (size_t i = 0; i < pages.buttons.size(); ++i) pages.buttons[i]->SetSelectedLook(i == Index(page));
  for (const auto& [control, visible] : pages.writes[Index(page)]) control->SetVisible(visible);
}

void BindPageButtons(const PageSwitch& pages) {
  // One copy for the six handlers; the controls live until the process ends.
  auto shared = std::make_shared<const PageSwitch>(pages);
  for (size_t i = 0; i < pages.buttons.size(); ++i) {
    const auto page = static_cast<MainWindowPage>(i);
    pages.buttons[i]->onClick = [shared, page] { ShowPage(*shared, page); };
  }
}
