// ZIP archives made byte by byte for tests, so that a test can hold any name
// and break any part on purpose (a wrong CRC, a cut deflate stream, a flag).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ziptest {

struct Entry {
  std::string name;  // stored as given (GBK or any bytes)
  std::vector<uint8_t> data;
  bool deflate = true;
  // 2023-05-17 14:36:42, the DOS date and time ZIP keeps (local time).
  int year = 2023, month = 5, day = 17, hour = 14, minute = 36, second = 42;
  uint16_t flags = 0;                       // bit 0: encrypted
  std::optional<uint16_t> method = std::nullopt;         // stored in place of 0 / 8
  std::optional<uint32_t> crc = std::nullopt;            // stored in place of the right CRC
  std::optional<size_t> keepCompressed = std::nullopt;   // cut the compressed data to this many bytes
  bool breakDeflate = false;                // make the first deflate block invalid
  std::optional<uint32_t> size = std::nullopt;            // stored in place of the data's real size
  // No data of its own: its directory record points at the local header and
  // data of the entry at this index (an earlier one), under its own name.
  std::optional<size_t> dataOf = std::nullopt;
  size_t centralExtra = 0;                  // bytes of an unknown extra field in its directory record
};

// Entries in order, then the directory; with more than 65,535 entries, the
// end records of ZIP64 as well.
std::vector<uint8_t> BuildZip(const std::vector<Entry>& entries);

// Raw deflate, as an entry stores its data.
std::vector<uint8_t> Deflate(const std::vector<uint8_t>& data);

// Bytes of a given size that deflate to about half, like texture data.
std::vector<uint8_t> TextureLikeBytes(size_t size, uint32_t seed);

}  // namespace ziptest
