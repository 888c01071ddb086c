// Fuzz target: any bytes read as a record file, every line parsed as playback reads it, and the
// record written back.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "keyboard/record/record_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace melodan::record;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto lines = LinesFromFile(bytes);
  for (const std::string& line : lines) {
    const ParsedLine parsed = Parse(line);
    if (parsed.key.size() > 8) __builtin_trap();
    (void)KeyOf(line);
  }
  if (!lines.empty()) (void)IsRecordFirstLine(lines[0]);
  const std::string written = FileFromLines(lines);
  // Writing never adds or loses lines.
  if (LinesFromFile(written).size() != lines.size()) __builtin_trap();
  return 0;
}
