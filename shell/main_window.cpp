#include "shell/main_window.h"

#include "combos/hero_page.h"
#include "platform/kit/kit.h"
#include "platform/runtime/runtime.h"
#include "script/key_boxes.h"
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
  window.Get<kit::Superbutton>("退出辅助"_gbk).onClick = OnExitButtonClick;
  BindPageButtons(window);
  BindHeroPage(window);
  BindScriptKeyBoxes(window);
  BindScriptPage(window);
  BindHudPage(window);
  BindMapPage(window);
  BindHomePage(window);

  // The start-up proper; no step depends on an earlier one having worked.
  // The game folder exactly as the game's installer stored it.
  SetGameFolderPath(ProgramRegistry().ReadText("HKEY_LOCAL_MACHINE\\SOFTWARE\\Tencent\\LOL\\", "InstallPath"));
  window.Get<kit::Timer>("时钟1"_gbk).SetPeriod(1);  // the first picture at once
  window.Get<kit::Timer>("时钟2"_gbk).SetPeriod(10);
  window.Get<kit::Editbox>("编辑框EX1"_gbk).SetText(GameFolderPath());
  HideAllPages(window);
  FillHeroList(window);
  FillSkinLists(window);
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
