#include "shell/main_window.h"

#include "input/hero_page.h"
#include "input/key_boxes.h"
#include "input/script_page.h"
#include "platform/kit/kit.h"
#include "platform/runtime/runtime.h"
#include "shell/pages.h"
#include "shell/registry.h"
#include "shell/trace.h"
#include "skins/game_folder.h"
#include "skins/hud_page.h"
#include "skins/map_page.h"
#include "skins/skin_lists.h"

namespace {
kit::Window* mainWindow = nullptr;
}

kit::Window* MainWindow() { return mainWindow; }

void OnMainWindowCreated(kit::Window& window) {
  Trace("OnMainWindowCreated");
  mainWindow = &window;
  window.onDestroyed = [] { mainWindow = nullptr; };
  window.Get<kit::Superbutton>("退出辅助").onClick = OnExitButtonClick;
  BindPageButtons(window);
  BindHeroPage(window);
  BindScriptKeyBoxes(window);
  BindScriptPage(window);
  BindHudPage(window);
  BindMapPage(window);

  // The game folder exactly as the game's installer stored it.
  SetGameFolderPath(ProgramRegistry().ReadText("HKEY_LOCAL_MACHINE\\SOFTWARE\\Tencent\\LOL\\", "InstallPath"));
  window.Get<kit::Editbox>("编辑框EX1").SetText(GameFolderPath());
  HideAllPages(window);
  FillHeroList(window);
  FillSkinLists(window);
}

void OnExitButtonClick() { rt::EndProgram(0); }
