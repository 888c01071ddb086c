// Global memory through kernel32.

#include "platform/win32/global_memory.h"

#include <windows.h>

namespace platform::win32 {

// Handles pass through reinterpret_cast in both directions, so the two types must have the same
// size.
static_assert(sizeof(GlobalHandle) == sizeof(HGLOBAL));
// Alloc hands its flags to the system unchanged, so these values must match.
static_assert(kGmemMoveable == GMEM_MOVEABLE && kGmemZeroInit == GMEM_ZEROINIT &&
              kGmemShare == GMEM_SHARE);

GlobalHandle Win32GlobalMemory::Alloc(std::uint32_t flags, std::size_t size) {
  return reinterpret_cast<GlobalHandle>(GlobalAlloc(flags, size));
}

void* Win32GlobalMemory::Lock(GlobalHandle handle) {
  // Locks on moveable memory are counted: each successful Lock needs its own Unlock.
  return GlobalLock(reinterpret_cast<HGLOBAL>(handle));
}

void Win32GlobalMemory::Unlock(GlobalHandle handle) {
  GlobalUnlock(reinterpret_cast<HGLOBAL>(handle));
}

void Win32GlobalMemory::Free(GlobalHandle handle) { GlobalFree(reinterpret_cast<HGLOBAL>(handle)); }

}  // namespace platform::win32
