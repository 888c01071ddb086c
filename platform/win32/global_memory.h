#pragma once
// kernel32 global memory (internal to the Win32 back end).

#include "platform/midi/global_memory.h"

namespace platform::win32 {

class Win32GlobalMemory final : public GlobalMemoryService {
 public:
  GlobalHandle Alloc(std::uint32_t flags, std::size_t size) override;
  void* Lock(GlobalHandle handle) override;
  void Unlock(GlobalHandle handle) override;
  void Free(GlobalHandle handle) override;
};

}  // namespace platform::win32
