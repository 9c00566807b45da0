#include "shell/globals.h"

#include <string>

#include "keys/hotkey_table.h"
#include "script/command_interpreter.h"
#include "script/script_file.h"
#include "shell/registry.h"
#include "shell/trace.h"
#include "shell/tray_icon.h"
#include "skins/map_downloads.h"

namespace {

// Rows 1 to 5 of the map variables are the maps in list order. They are
// declared interleaved, and the tear-down keeps that order: the download
// objects are stopped in the row order 2, 5, 1, 3, 4.
const GlobalSlot kDeclarationOrder[] = {
    {"HotkeyTable", ConstructHotkeyTable, DestroyHotkeyTable},
    {"LastSavedScriptText", nullptr, ReleaseLastSavedScriptText},
    {"LastLoadedScriptText", nullptr, ReleaseLastLoadedScriptText},
    {"GameFolderPath", nullptr, nullptr},
    {"RegistryObject", ConstructProgramRegistry, DestroyProgramRegistry},
    {"TrayWindowHandle", nullptr, nullptr},
    {"TrayPreviousWindowProc", nullptr, nullptr},
    {"TrayUserRoutine", nullptr, nullptr},
    {"TrayIconRecord", ConstructTrayRecord, DestroyTrayRecord},
    {"TaskbarCreatedMessage", nullptr, nullptr},
    {"DownloadObject2", [] { ConstructDownloadObject(2); }, [] { DestroyDownloadObject(2); }},
    {"TotalSize2", nullptr, nullptr},
    {"DownloadParams5", [] { ConstructDownloadParams(5); }, [] { DestroyDownloadParams(5); }},
    {"DownloadObject5", [] { ConstructDownloadObject(5); }, [] { DestroyDownloadObject(5); }},
    {"TotalSize5", nullptr, nullptr},
    {"DownloadParams2", [] { ConstructDownloadParams(2); }, [] { DestroyDownloadParams(2); }},
    {"DownloadObject1", [] { ConstructDownloadObject(1); }, [] { DestroyDownloadObject(1); }},
    {"TotalSize1", nullptr, nullptr},
    {"DownloadObject3", [] { ConstructDownloadObject(3); }, [] { DestroyDownloadObject(3); }},
    {"TotalSize3", nullptr, nullptr},
    {"DownloadParams1", [] { ConstructDownloadParams(1); }, [] { DestroyDownloadParams(1); }},
    {"DownloadObject4", [] { ConstructDownloadObject(4); }, [] { DestroyDownloadObject(4); }},
    {"TotalSize4", nullptr, nullptr},
    {"ScriptStartKey", nullptr, nullptr},
    {"ScriptInterpreter", ConstructScriptInterpreter, DestroyScriptInterpreter},
    {"DownloadParams3", [] { ConstructDownloadParams(3); }, [] { DestroyDownloadParams(3); }},
    {"DownloadParams4", [] { ConstructDownloadParams(4); }, [] { DestroyDownloadParams(4); }},
};

}  // namespace

std::span<const GlobalSlot> GlobalDeclarationOrder() { return kDeclarationOrder; }

void ConstructGlobals() {
  Trace("ConstructGlobals");
  for (const GlobalSlot& slot : kDeclarationOrder) {
    if (!slot.construct) continue;
    Trace(std::string("construct ") + slot.name);
    slot.construct();
  }
}

void DestroyGlobals() {
  Trace("DestroyGlobals");
  for (const GlobalSlot& slot : kDeclarationOrder) {
    if (!slot.destroy) continue;
    Trace(std::string("destroy ") + slot.name);
    slot.destroy();
  }
}
