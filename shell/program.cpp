#include "shell/program.h"

#include "data/blobs.h"
#include "platform/runtime/window_loading.h"
#include "platform/runtime/runtime.h"
#include "shell/globals.h"
#include "shell/main_window.h"
#include "shell/main_window_layout.h"
#include "shell/trace.h"
#include "shell/tray_icon.h"

int ProgramEntry() {
  Trace("InitRuntime");
  rt::InitRuntime();
  ConstructGlobals();
  Trace("RegisterEndRoutine");
  // From here on, every way the program ends runs the tear-down.
  rt::RegisterEndRoutine(DestroyGlobals);
  // The module initialisers; of them only the tray module's sets anything
  // that the rest of the program reads.
  InitTrayModule();
  Trace("LoadStartWindow");
  rt::LoadStartWindow(MainWindowLayout(EmbeddedBlob), OnMainWindowCreated);
  Trace("RunMessageLoop");
  rt::RunMessageLoop();
  Trace("ProgramEntry returns");
  return 0;
}
