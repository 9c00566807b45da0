// The carried blocks are RCDATA resources of the program's own image,
// numbered as BlobId. A loaded resource stays mapped for the life of the
// module, so the span needs no owner and may be used from any thread.
#include "data/blobs.h"

#include <windows.h>

std::span<const uint8_t> EmbeddedBlob(BlobId id) {
  HMODULE self = GetModuleHandleW(nullptr);
  HRSRC info = FindResourceW(self, MAKEINTRESOURCEW(static_cast<int>(id)), RT_RCDATA);
  if (info == nullptr) return {};
  DWORD size = SizeofResource(self, info);
  HGLOBAL loaded = LoadResource(self, info);
  if (loaded == nullptr || size == 0) return {};
  auto* bytes = static_cast<const uint8_t*>(LockResource(loaded));
  if (bytes == nullptr) return {};
  return {bytes, size};
}
