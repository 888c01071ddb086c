// Fuzz target: any bytes expanded as an SZDD file. Never more output than the header declares,
// and a complete expansion has exactly that length.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/files/lz/szdd.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace platform::lz;
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  std::string out;
  const ExpandResult result = Expand(file, out);
  SzddHeader header;
  if (ReadHeader(file, header)) {
    if (out.size() > header.length) __builtin_trap();
    if (result == ExpandResult::kOk && out.size() != header.length) __builtin_trap();
    (void)ExpandedName("FILE.TX_", header);
  } else if (!out.empty()) {
    __builtin_trap();
  }
  return 0;
}
