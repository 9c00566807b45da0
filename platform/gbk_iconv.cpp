// Host build of the GBK conversions, for the logic's native tests.
#include "platform/gbk.h"

#include <iconv.h>

#include <cerrno>
#include <vector>

namespace {

template <typename Out>
Out Convert(const char* to, const char* from, const char* data, size_t size, size_t unitSize) {
  Out out;
  if (size == 0) return out;
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return out;
  std::vector<char> buf(size * 4 + 16);
  char* in = const_cast<char*>(data);
  size_t inLeft = size;
  std::string bytes;
  while (inLeft > 0) {
    char* o = buf.data();
    size_t oLeft = buf.size();
    size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
    bytes.append(buf.data(), static_cast<size_t>(o - buf.data()));
    if (r == static_cast<size_t>(-1)) {
      if (errno == E2BIG) continue;
      // An invalid or cut sequence: skip one byte, as a replacement would.
      ++in;
      --inLeft;
      typename Out::value_type replacement = unitSize == 1 ? '?' : 0xFFFD;
      bytes.append(reinterpret_cast<const char*>(&replacement), unitSize);
    }
  }
  iconv_close(cd);
  out.resize(bytes.size() / unitSize);
  std::copy(bytes.data(), bytes.data() + out.size() * unitSize, reinterpret_cast<char*>(out.data()));
  return out;
}

}  // namespace

std::wstring GbkToWide(std::string_view gbk) {
  // wchar_t is 32-bit here; the logic only needs code points.
  return Convert<std::wstring>("WCHAR_T", "CP936", gbk.data(), gbk.size(), sizeof(wchar_t));
}

std::string WideToGbk(std::wstring_view wide) {
  return Convert<std::string>("CP936", "WCHAR_T", reinterpret_cast<const char*>(wide.data()),
                              wide.size() * sizeof(wchar_t), 1);
}
