#include "platform/zip/zip_control.h"

#include "platform/kit/kit.h"

int ExtractZipToFolder(const kit::ZipControl& control, std::string_view zipPath, std::string_view folder,
                       zip::Outcome* outcome) {
  zip::Outcome result = zip::ExtractFile(zipPath, folder);
  if (outcome) *outcome = result;
  return result.result;
}
