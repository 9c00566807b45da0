#include "tests/zip/zip_builder.h"

#include <zlib.h>

#include <stdexcept>

namespace ziptest {
namespace {

void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

void Put64(std::vector<uint8_t>& out, uint64_t v) {
  Put32(out, static_cast<uint32_t>(v));
  Put32(out, static_cast<uint32_t>(v >> 32));
}

}  // namespace

std::vector<uint8_t> Deflate(const std::vector<uint8_t>& data) {
  z_stream z{};
  if (deflateInit2(&z, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) throw std::runtime_error("deflateInit2");
  std::vector<uint8_t> out(deflateBound(&z, static_cast<uLong>(data.size())) + 16);
  z.next_in = const_cast<Bytef*>(data.data());
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  const int rc = deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  if (rc != Z_STREAM_END) throw std::runtime_error("deflate");
  return out;
}

std::vector<uint8_t> BuildZip(const std::vector<Entry>& entries) {
  // What each entry's directory record says of its data.
  struct Local {
    uint32_t offset, crc, compressed, size, method;
  };
  std::vector<Local> locals;
  std::vector<uint8_t> out, directory;
  for (const Entry& e : entries) {
    const uint32_t time = (e.hour << 11) | (e.minute << 5) | (e.second / 2);
    const uint32_t date = ((e.year - 1980) << 9) | (e.month << 5) | e.day;
    if (e.dataOf) {
      locals.push_back(locals.at(*e.dataOf));
    } else {
      std::vector<uint8_t> stored = e.deflate ? Deflate(e.data) : e.data;
      if (e.breakDeflate && !stored.empty()) stored[0] = 0x07;  // final block of the reserved type 3
      if (e.keepCompressed && *e.keepCompressed < stored.size()) stored.resize(*e.keepCompressed);
      const Local local{static_cast<uint32_t>(out.size()),
                        e.crc.value_or(static_cast<uint32_t>(crc32(0, e.data.data(), static_cast<uInt>(e.data.size())))),
                        static_cast<uint32_t>(stored.size()), e.size.value_or(static_cast<uint32_t>(e.data.size())),
                        e.method.value_or(e.deflate ? 8 : 0)};
      locals.push_back(local);
      // Local header, then the data.
      Put32(out, 0x04034b50);
      Put16(out, 20);
      Put16(out, e.flags);
      Put16(out, local.method);
      Put16(out, time);
      Put16(out, date);
      Put32(out, local.crc);
      Put32(out, local.compressed);
      Put32(out, local.size);
      Put16(out, static_cast<uint32_t>(e.name.size()));
      Put16(out, 0);
      out.insert(out.end(), e.name.begin(), e.name.end());
      out.insert(out.end(), stored.begin(), stored.end());
    }
    const Local& local = locals.back();
    // Its central directory record.
    Put32(directory, 0x02014b50);
    Put16(directory, 20);
    Put16(directory, 20);
    Put16(directory, e.flags);
    Put16(directory, local.method);
    Put16(directory, time);
    Put16(directory, date);
    Put32(directory, local.crc);
    Put32(directory, local.compressed);
    Put32(directory, local.size);
    Put16(directory, static_cast<uint32_t>(e.name.size()));
    Put16(directory, static_cast<uint32_t>(e.centralExtra));
    Put16(directory, 0);  // comment
    Put16(directory, 0);  // disk
    Put16(directory, 0);  // internal attributes
    Put32(directory, 0);  // external attributes
    Put32(directory, local.offset);
    directory.insert(directory.end(), e.name.begin(), e.name.end());
    if (e.centralExtra >= 4) {
      Put16(directory, 0x4b4b);  // an ID no reader knows
      Put16(directory, static_cast<uint32_t>(e.centralExtra - 4));
      directory.insert(directory.end(), e.centralExtra - 4, 'x');
    }
  }
  const uint64_t directoryOffset = out.size();
  out.insert(out.end(), directory.begin(), directory.end());
  const bool zip64 = entries.size() > 0xFFFF;
  if (zip64) {
    const uint64_t end64 = out.size();
    Put32(out, 0x06064b50);
    Put64(out, 44);  // the record's size after this field
    Put16(out, 45);
    Put16(out, 45);
    Put32(out, 0);
    Put32(out, 0);
    Put64(out, entries.size());
    Put64(out, entries.size());
    Put64(out, directory.size());
    Put64(out, directoryOffset);
    Put32(out, 0x07064b50);  // its locator
    Put32(out, 0);
    Put64(out, end64);
    Put32(out, 1);
  }
  const uint32_t count = zip64 ? 0xFFFF : static_cast<uint32_t>(entries.size());
  Put32(out, 0x06054b50);
  Put16(out, 0);
  Put16(out, 0);
  Put16(out, count);
  Put16(out, count);
  Put32(out, static_cast<uint32_t>(directory.size()));
  Put32(out, static_cast<uint32_t>(directoryOffset));
  Put16(out, 0);
  return out;
}

std::vector<uint8_t> TextureLikeBytes(size_t size, uint32_t seed) {
  // Runs of a repeated byte between stretches of noise, as in block-
  // compressed textures with flat areas.
  std::vector<uint8_t> bytes(size);
  uint32_t x = seed * 2654435761u + 1;
  for (size_t i = 0; i < size;) {
    x = x * 1664525u + 1013904223u;
    const size_t run = 8 + (x >> 27);
    const bool flat = (x >> 8) % 2 == 0;
    for (size_t k = 0; k < run && i < size; ++k, ++i) {
      x = x * 1664525u + 1013904223u;
      bytes[i] = flat ? static_cast<uint8_t>(seed) : static_cast<uint8_t>(x >> 24);
    }
  }
  return bytes;
}

}  // namespace ziptest
