// Blocks of the process heap and the byte length of a zero-terminated text.
// The script page's text routines take their buffers from here, so that on
// Windows they come from the process heap like the rest of the program's
// text buffers; the host build uses malloc.
#pragma once
#include <cstddef>
#include <memory>

// A block of `bytes` bytes, or nullptr when the heap cannot give one.
void* ProcessHeapAlloc(std::size_t bytes);
// Gives a block of ProcessHeapAlloc back; nullptr is ignored.
void ProcessHeapFree(void* block);
// Bytes before the first zero byte; 0 for nullptr.
int TextByteLength(const char* text);

struct ProcessHeapDeleter {
  void operator()(void* block) const { ProcessHeapFree(block); }
};
// A text buffer that goes back to the process heap when it goes out of scope.
using HeapTextBuffer = std::unique_ptr<char[], ProcessHeapDeleter>;
