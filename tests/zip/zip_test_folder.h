// A temporary folder for extraction tests, written and read through the C++
// library, so the same test runs natively and under Wine. Names below it are
// GBK, as the program's are (on the host, the bytes as they are).
#pragma once
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace ziptest {

using Bytes = std::vector<uint8_t>;

class TestFolder {
 public:
  TestFolder();
  ~TestFolder();
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;

  const std::filesystem::path& Root() const { return root_; }
  // The path of something below the root, as the component takes paths.
  std::string Path(const std::string& relative) const;
  void Write(const std::string& relative, const Bytes& bytes) const;
  Bytes Read(const std::string& relative) const;
  // Everything below the root, as relative GBK paths with "/".
  std::set<std::string> Tree() const;

 private:
  std::filesystem::path root_;
};

}  // namespace ziptest
