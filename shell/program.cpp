#include "shell/program.h"

#include "data/blobs.h"
#include "platform/kit/window_loading.h"
#include "platform/runtime/runtime.h"
#include "shell/globals.h"
#include "shell/main_window.h"
#include "shell/main_window_layout.h"
#include "shell/trace.h"

int ProgramEntry() {
  Trace("InitRuntime");
  rt::InitRuntime();
  ConstructGlobals();
  Trace("RegisterEndRoutine");
  // From here on, every way the program ends runs the tear-down.
  rt::RegisterEndRoutine(DestroyGlobals);
  Trace("LoadStartWindow");
  rt::LoadStartWindow(MainWindowLayout(EmbeddedBlob), OnMainWindowCreated);
  Trace("RunMessageLoop");
  rt::RunMessageLoop();
  Trace("ProgramEntry returns");
  return 0;
}
