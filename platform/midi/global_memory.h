#pragma once
// The platform's global memory blocks, in which system-exclusive messages are handed to a MIDI
// device.

#include <cstddef>
#include <cstdint>

namespace platform {

using GlobalHandle = std::uintptr_t;

inline constexpr std::uint32_t kGmemMoveable = 0x0002;
inline constexpr std::uint32_t kGmemZeroInit = 0x0040;
inline constexpr std::uint32_t kGmemShare = 0x2000;

class GlobalMemoryService {
 public:
  virtual ~GlobalMemoryService() = default;
  // 0 when the block cannot be had.
  virtual GlobalHandle Alloc(std::uint32_t flags, std::size_t size) = 0;
  // Null when the block cannot be locked.
  virtual void* Lock(GlobalHandle handle) = 0;
  virtual void Unlock(GlobalHandle handle) = 0;
  virtual void Free(GlobalHandle handle) = 0;
};

namespace detail {
// Set only by InstallServices (platform/services.h), with the rest of a back end.
extern GlobalMemoryService* installedGlobalMemory;
}  // namespace detail

// The global memory of the installed back end.
inline GlobalMemoryService& GlobalMemory() { return *detail::installedGlobalMemory; }

}  // namespace platform
