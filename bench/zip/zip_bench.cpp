// Times the ZIP extraction component against Info-ZIP unzip -o on the same
// archives, in the same run: the largest pack the program carries (the stock
// textures), a 200 MB archive of many texture-like files, and an archive of
// 70,000 small files (its directory as large as its data), the last two made
// once in its work folder. Both write into folders that
// already hold the files (the warm-up run made them), as an install over an
// earlier one does.
//
//   bench_zip WORKDIR [PACK]
//
// Under Wine there is no unzip to run: the program prints its own times, and
// bench/zip/run.sh sets them beside the native unzip figures of the same run.
// Lines beginning "RESULT" are for that script.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <chrono>
#include <vector>

#include "platform/zip/zip_extract.h"
#include "tests/zip/zip_builder.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

#ifdef _WIN32
constexpr bool kHaveUnzip = false;
void Settle() {}
// The source tree as Wine shows the Unix root.
std::string HostPath(std::string unixPath) {
  std::replace(unixPath.begin(), unixPath.end(), '/', '\\');
  return "Z:" + unixPath;
}
#else
constexpr bool kHaveUnzip = true;
// Before each timed run: what the run before wrote goes to the disk first,
// so that no run pays for the write-back of another.
void Settle() { std::system("sync"); }
std::string HostPath(std::string unixPath) { return unixPath; }
#endif

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

template <typename F>
double TimeMs(F&& f) {
  const auto start = Clock::now();
  f();
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void WriteArchive(const fs::path& path, const std::vector<ziptest::Entry>& entries) {
  const std::vector<uint8_t> bytes = ziptest::BuildZip(entries);
  std::FILE* f = std::fopen(path.string().c_str(), "wb");
  if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) {
    std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
    std::exit(1);
  }
  std::fclose(f);
}

// 1,440 files of 64-448 KB (about 370 MB) that deflate to a little over
// half: an archive of about 200 MB.
void MakeManyFileArchive(const fs::path& path) {
  std::vector<ziptest::Entry> entries;
  for (int i = 0; i < 1440; ++i) {
    const size_t size = 64 * 1024 + (static_cast<size_t>(i) * 7919) % (384 * 1024);
    char name[64];
    std::snprintf(name, sizeof name, "set%02d/Texture_%04d.dds", i / 100, i);
    entries.push_back({.name = name, .data = ziptest::TextureLikeBytes(size, static_cast<uint32_t>(i))});
  }
  WriteArchive(path, entries);
}

// 70,000 files of 0-600 bytes in 70 folders: more entries than 16 bits
// count, so it has ZIP64 end records, as Info-ZIP zip writes them.
void MakeSmallFileArchive(const fs::path& path) {
  std::vector<ziptest::Entry> entries;
  for (int i = 0; i < 70'000; ++i) {
    const size_t size = (static_cast<size_t>(i) * 7919) % 600;
    char name[64];
    std::snprintf(name, sizeof name, "group%02d/item_%05d.txt", i / 1000, i);
    entries.push_back({.name = name, .data = ziptest::TextureLikeBytes(size, static_cast<uint32_t>(i))});
  }
  WriteArchive(path, entries);
}

void Bench(const std::string& label, const std::string& archive, const fs::path& work, int rounds) {
  const std::string ours = (work / ("out-keldra-" + label)).string();
  const std::string theirs = (work / ("out-unzip-" + label)).string();
  const std::string unzip = "unzip -o -qq '" + archive + "' -d '" + theirs + "'";
  std::vector<double> oursMs, unzipMs;
  int entries = 0;
  for (int round = 0; round <= rounds; ++round) {  // round 0 warms up and makes the files
    Settle();
    const double k = TimeMs([&] {
      const zip::Outcome outcome = zip::ExtractFile(archive, ours);
      if (outcome.result != 1) {
        std::fprintf(stderr, "extraction failed: %d at %s\n", outcome.result, outcome.entry.c_str());
        std::exit(1);
      }
      entries = outcome.written;
    });
    double u = 0;
    if (kHaveUnzip) {
      Settle();
      u = TimeMs([&] {
        if (std::system(unzip.c_str()) != 0) {
          std::fprintf(stderr, "unzip failed\n");
          std::exit(1);
        }
      });
    }
    if (round > 0) {
      oursMs.push_back(k);
      unzipMs.push_back(u);
    }
  }
  const double size = static_cast<double>(fs::file_size(archive)) / 1e6;
  std::printf("%-5s %5d entries %9.3f MB   keldra %8.1f ms (min %.1f)", label.c_str(), entries, size, Median(oursMs),
              *std::min_element(oursMs.begin(), oursMs.end()));
  if (kHaveUnzip) {
    std::printf("   unzip -o %8.1f ms (min %.1f)   ratio %.2f", Median(unzipMs),
                *std::min_element(unzipMs.begin(), unzipMs.end()), Median(oursMs) / Median(unzipMs));
  }
  std::printf("\nRESULT %s keldra %.3f\n", label.c_str(), Median(oursMs));
  if (kHaveUnzip) std::printf("RESULT %s unzip %.3f\n", label.c_str(), Median(unzipMs));
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_zip WORKDIR [PACK]\n");
    return 2;
  }
  const fs::path work = argv[1];
  fs::create_directories(work);
  const std::string pack = argc > 2 ? argv[2] : HostPath(KELDRA_STOCK_PACK);
  const fs::path many = work / "many.zip";
  if (!fs::exists(many)) {
    std::printf("making %s ...\n", many.string().c_str());
    MakeManyFileArchive(many);
  }
  const fs::path small = work / "small.zip";
  if (!fs::exists(small)) {
    std::printf("making %s ...\n", small.string().c_str());
    MakeSmallFileArchive(small);
  }
  if (kHaveUnzip) {
    // What starting unzip costs (the shell, then the program), which the
    // small pack's figure mostly is.
    std::vector<double> start;
    for (int i = 0; i < 9; ++i) start.push_back(TimeMs([] { std::system("unzip -qq -v > /dev/null"); }));
    std::printf("starting unzip through the shell: %.1f ms\n", Median(start));
  }
  Bench("pack", pack, work, 9);
  Bench("many", many.string(), work, 5);
  Bench("small", small.string(), work, 5);
  return 0;
}
