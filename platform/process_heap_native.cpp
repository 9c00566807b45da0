// Host build of the heap seam, for the logic's native tests.
#include "platform/process_heap.h"

#include <cstdlib>
#include <cstring>

void* ProcessHeapAlloc(std::size_t bytes) { return std::malloc(bytes == 0 ? 1 : bytes); }

void ProcessHeapFree(void* block) { std::free(block); }

int TextByteLength(const char* text) { return text ? static_cast<int>(std::strlen(text)) : 0; }
