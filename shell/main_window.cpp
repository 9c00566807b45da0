#include "shell/main_window.h"

#include "input/key_boxes.h"
#include "platform/kit/kit.h"
#include "platform/runtime/runtime.h"
#include "shell/trace.h"

namespace {
kit::Window* mainWindow = nullptr;
}

kit::Window* MainWindow() { return mainWindow; }

void OnMainWindowCreated(kit::Window& window) {
  Trace("OnMainWindowCreated");
  mainWindow = &window;
  window.onDestroyed = [] { mainWindow = nullptr; };
  window.Get<kit::Superbutton>("退出辅助").onClick = OnExitButtonClick;
  BindScriptKeyBoxes(window);
}

void OnExitButtonClick() { rt::EndProgram(0); }
