// Fuzz target: any bytes compressed by our SZDD encoder and expanded again by our decoder come
// back exactly, the header declares their length, and the output never grows by more than a
// flag bit a byte.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/files/lz/szdd.h"
#include "setup/package/szdd_encoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const char recorded = size > 0 ? input.back() : '\0';
  std::string compressed;
  if (setup::CompressSzdd(input, recorded, compressed).Failed()) __builtin_trap();
  if (compressed.size() > 14 + size + (size + 7) / 8) __builtin_trap();
  platform::lz::SzddHeader header;
  if (!platform::lz::ReadHeader(compressed, header)) __builtin_trap();
  if (header.length != size || header.missingChar != recorded) __builtin_trap();
  std::string expanded;
  if (platform::lz::Expand(compressed, expanded) != platform::lz::ExpandResult::kOk) {
    __builtin_trap();
  }
  if (expanded != input) __builtin_trap();
  return 0;
}
