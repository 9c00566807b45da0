#include "platform/process_heap.h"

#include <windows.h>

void* ProcessHeapAlloc(std::size_t bytes) { return HeapAlloc(GetProcessHeap(), 0, bytes); }

void ProcessHeapFree(void* block) {
  if (block) HeapFree(GetProcessHeap(), 0, block);
}

int TextByteLength(const char* text) { return text ? lstrlenA(text) : 0; }
