// The check before extraction writes anything: every entry of the archive
// looked at, and where each one goes (zip_extract.h says what is refused).
#pragma once
#include <unzip.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/zip/zip_files.h"
#include "platform/zip/zip_outcome.h"
#include "platform/zip/zip_source.h"

namespace zip {

struct Planned {
  std::string name;    // GBK, as an Outcome names it
  std::string target;  // the full path it is written to
  std::string parent;  // the folder its file goes into, when below the target folder
  bool folder = false;
  uint64_t size = 0;  // as declared
  uint64_t compressedSize = 0;
  uint32_t crc = 0;
  bool deflated = false;
  uint64_t dataStart = 0;  // in the archive
  files::Timestamp time{};
};

// The entries of an opened archive in archive order, or why it must not be
// extracted into `folder`.
std::optional<Outcome> Plan(unzFile zip, Source& source, std::string_view folder, std::vector<Planned>& plan);

}  // namespace zip
