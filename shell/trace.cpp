#include "shell/trace.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

namespace {

struct TraceState {
  std::mutex lock;
  std::function<void(std::string_view)> sink;
  bool fileChecked = false;
  std::FILE* file = nullptr;
};

TraceState& State() {
  static TraceState state;  // never destroyed before the last step is traced
  return state;
}

}  // namespace

void Trace(std::string_view line) {
  TraceState& s = State();
  std::lock_guard<std::mutex> hold(s.lock);
  if (s.sink) {
    s.sink(line);
    return;
  }
  if (!s.fileChecked) {
    s.fileChecked = true;
    if (const char* path = std::getenv("KELDRA_TRACE"); path && *path) s.file = std::fopen(path, "ab");
  }
  if (!s.file) return;
  std::fwrite(line.data(), 1, line.size(), s.file);
  std::fputc('\n', s.file);
  // The process may end through ExitProcess right after a step: write through.
  std::fflush(s.file);
}

void SetTraceSink(std::function<void(std::string_view)> sink) {
  TraceState& s = State();
  std::lock_guard<std::mutex> hold(s.lock);
  s.sink = std::move(sink);
}
