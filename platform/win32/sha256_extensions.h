#pragma once
// SHA-256 on the processor's SHA extensions (x86 SHA-NI). Some hashing providers (Wine's among
// them) hash in plain C at a quarter of what the processor can do, and an install checks every
// byte of its sources; where the processor has the extensions the checksums are computed here,
// and the provider stays the way for every other processor. The result is the standard SHA-256:
// the tests compare it with the provider's for lengths around every block boundary.

#include <array>
#include <cstddef>
#include <cstdint>

namespace platform::win32 {

// The processor has the SHA extensions and the SSE levels they are used with.
bool ProcessorHasShaExtensions();

// One SHA-256 computation; use only where ProcessorHasShaExtensions() is true.
class Sha256Extensions {
 public:
  void Add(const void* data, std::size_t size);
  std::array<std::uint8_t, 32> Finish();

 private:
  std::array<std::uint32_t, 8> state_ = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                         0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  std::array<std::uint8_t, 64> pending_{};  // the start of a block not yet hashed
  std::size_t pendingSize_ = 0;
  std::uint64_t totalBytes_ = 0;
};

}  // namespace platform::win32
