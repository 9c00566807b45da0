#include "shell/main_window.h"

#include "combos/hero_page.h"
#include "platform/kit/control_name.h"
#include "platform/kit/kit.h"
#include "platform/runtime/runtime.h"
#include "script/script_page.h"
#include "shell/home_page.h"
#include "shell/pages.h"
#include "shell/registry.h"
#include "shell/trace.h"
#include "shell/tray_icon.h"
#include "shell/web_pages.h"
#include "skins/game_folder.h"
#include "skins/hud_page.h"
#include "skins/map_page.h"
#include "skins/skin_lists.h"
#include "platform/gbk_literal.h"

namespace {
kit::Window* mainWindow = nullptr;
}

kit::Window* MainWindow() { return mainWindow; }

void OnMainWindowCreated(kit::Window& window) {
  Trace("OnMainWindowCreated");
  mainWindow = &window;
  window.onDestroyed = [] { mainWindow = nullptr; };
  // Every page finds its controls here, once: a control missing from the
  // layout ends the program now rather than on the click that needs it.
  const PageSwitch pages = PageSwitch::In(window);
  const HomePage home = HomePage::In(window);
  const HudPage hud = HudPage::In(window);
  const MapPage map = MapPage::In(window);
  const HeroPage hero = HeroPage::In(window);
  const ScriptPage script = ScriptPage::In(window);
  kit::Bind(window, kit::Name<kit::Superbutton>{ExitButton().name}).onClick = OnExitButtonClick;
  BindPageButtons(pages);
  BindHeroPage(hero);
  BindScriptPage(script);
  BindHudPage(hud);
  BindMapPage(map);
  BindHomePage(home);

  // The start-up proper; no step depends on an earlier one having worked.
  // The game folder exactly as the game's installer stored it.
  SetGameFolderPath(ProgramRegistry().ReadText("HKEY_LOCAL_MACHINE\\SOFTWARE\\Tencent\\LOL\\", "InstallPath"));
  home.pictureTimer.SetPeriod(1);  // the first picture at once
  home.scrollTimer.SetPeriod(10);
  hud.folder.folderBox.SetText(GameFolderPath());
  HideAllPages(pages);
  FillHeroList(hero);
  FillSkinLists(hud, map);
  // The start pages and the tray icon wait until the window shows: starting
  // a browser three times and adding the icon took longer than everything
  // else before the window could show.
  window.onShown = [&window] { OnMainWindowShown(window); };
}

void OnMainWindowShown(kit::Window& window) {
  AddTrayIcon(window.Handle(), {}, "Keldra");
  // Back to back; how the shell shows two balloons in a row is its affair.
  ShowTrayBalloon("温馨提醒："_gbk, "请大家赞助一下作者,谢谢各位,感谢！"_gbk, NIIF_INFO);
  ShowTrayBalloon("提示信息："_gbk, "Keldra1.8版本功能加载完成！"_gbk, NIIF_INFO);
  // The pages open when the window has nothing else to do, one at a time,
  // so the player's first clicks are not kept waiting by the browser.
  OpenStartWebPagesWhenIdle();
}

void OnExitButtonClick() { rt::EndProgram(0); }
