/*
 * Hands out numbered memory blocks and counts their locks, with failures that can be set up in
 * advance. A handle stays valid until it is freed; an unknown one locks to null and has size 0.
 */
#include "platform/sim/platform.h"

namespace platform::sim {

GlobalHandle SimGlobalMemory::Alloc(std::uint32_t flags, std::size_t size) {
  allocFlags.push_back(flags);
  // Counts down to one failure: 3 lets two calls pass, fails the third and then stays off at 0.
  if (failAllocAt > 0 && --failAllocAt == 0) return 0;
  const GlobalHandle handle = nextHandle_;
  nextHandle_ += 8;
  blocks_[handle].bytes.assign(size, 0);  // zero-filled, as asked for by every caller here
  return handle;
}

void* SimGlobalMemory::Lock(GlobalHandle handle) {
  auto it = blocks_.find(handle);
  if (it == blocks_.end() || failLock) return nullptr;
  it->second.locks += 1;
  // A zero-size block still has an address, like the platform's.
  if (it->second.bytes.empty()) it->second.bytes.reserve(1);
  return it->second.bytes.data();
}

void SimGlobalMemory::Unlock(GlobalHandle handle) {
  auto it = blocks_.find(handle);
  if (it != blocks_.end() && it->second.locks > 0) it->second.locks -= 1;
}

void SimGlobalMemory::Free(GlobalHandle handle) { blocks_.erase(handle); }

std::size_t SimGlobalMemory::SizeOf(GlobalHandle handle) const {
  auto it = blocks_.find(handle);
  return it == blocks_.end() ? 0 : it->second.bytes.size();
}

}  // namespace platform::sim
