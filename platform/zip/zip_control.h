// The ZIP extraction component as the program calls it: through the main
// window's non-visual control ZIP压缩1.
#pragma once
#include <string_view>

#include "platform/zip/zip_extract.h"

namespace kit {
class ZipControl;
}

// Extracts every entry of the ZIP file into the folder, on the calling
// thread, and returns when it is over: 1 when every entry was written, -1
// when the ZIP file does not exist, 0 otherwise (see zip_extract.h). The
// control holds no state, so any thread may call it, several at once.
// `outcome`, when given, receives what stopped the extraction.
int ExtractZipToFolder(const kit::ZipControl& control, std::string_view zipPath, std::string_view folder,
                       zip::Outcome* outcome = nullptr);
