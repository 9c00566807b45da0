#include "tests/zip/zip_test_folder.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <random>

#include "platform/gbk.h"

namespace ziptest {

namespace fs = std::filesystem;

namespace {

// A relative GBK path as the library takes paths: wide on Windows (where a
// narrow one would be read in another code page), the bytes as they are on
// the host.
fs::path Relative(const std::string& gbk) {
#ifdef _WIN32
  return fs::path(GbkToWide(gbk));
#else
  return fs::path(gbk);
#endif
}

std::string Gbk(const fs::path& path) {
#ifdef _WIN32
  std::wstring wide = path.generic_wstring();
  return WideToGbk(wide);
#else
  return path.generic_string();
#endif
}

}  // namespace

TestFolder::TestFolder() {
  static std::atomic<int> serial{0};
  std::random_device random;
  const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
  root_ = fs::temp_directory_path() /
          ("kldzip_" + std::to_string(now) + "_" + std::to_string(random()) + "_" + std::to_string(serial++));
  fs::create_directories(root_);
}

TestFolder::~TestFolder() {
  std::error_code ignored;
  for (const auto& item : fs::recursive_directory_iterator(root_, ignored)) {
    fs::permissions(item.path(), fs::perms::owner_all, fs::perm_options::add, ignored);  // read-only ones too
  }
  fs::remove_all(root_, ignored);
}

// Joined as bytes, as the component takes paths: the relative part may be
// GBK. ("/" is never the second byte of a GBK character.)
std::string TestFolder::Path(const std::string& relative) const {
  const char separator = static_cast<char>(fs::path::preferred_separator);
  std::string path = root_.string() + separator + relative;
  for (char& c : path) {
    if (c == '/') c = separator;
  }
  return path;
}

void TestFolder::Write(const std::string& relative, const Bytes& bytes) const {
  const fs::path path = root_ / Relative(relative);
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes TestFolder::Read(const std::string& relative) const {
  std::ifstream in(root_ / Relative(relative), std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::set<std::string> TestFolder::Tree() const {
  std::set<std::string> tree;
  for (const auto& item : fs::recursive_directory_iterator(root_)) {
    tree.insert(Gbk(fs::relative(item.path(), root_)));
  }
  return tree;
}

}  // namespace ziptest
