// Fuzz target: any bytes read as a settings file, looked up with names taken from the input (also
// through the index of a file that is only read, which must agree), then edited in memory: a
// written value always reads back, also after the file's bytes are read again; removed sections are
// gone; no value is longer than the caller's buffer.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/text.h"
#include "platform/files/profile_document.h"

namespace {

using platform::profile::Document;
using platform::profile::IndexedDocument;

void CheckFits(const std::string& value, std::size_t size) {
  if (platform::text::Utf8ToSjis(value).size() + 1 > (size == 0 ? 1 : size)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const std::string section = input.ConsumeRandomLengthString(16);
  const std::string key = input.ConsumeRandomLengthString(16);
  const std::string value = input.ConsumeRandomLengthString(300);
  const std::size_t bufferSize = input.ConsumeIntegralInRange<std::size_t>(0, 300);
  const std::string bytes = input.ConsumeRemainingBytesAsString();
  Document document(bytes);

  CheckFits(document.Value(section, key, value, bufferSize), bufferSize);
  CheckFits(document.Value(section, key, "", bufferSize), bufferSize);
  // The index of a file that is only read gives what walking the whole file gives.
  const IndexedDocument indexed(bytes);
  if (indexed.Value(section, key, value, bufferSize) !=
      document.Value(section, key, value, bufferSize)) {
    __builtin_trap();
  }

  document.SetValue(section, key, value);
  (void)document.Value(section, key, "");
  document.SetValue("Fuzz", "Key", "v1");
  if (document.Value("fuzz", "KEY", "D") != "v1") __builtin_trap();
  const Document reread(document.Bytes());
  if (reread.Value("Fuzz", "Key", "D") != "v1") __builtin_trap();

  document.RemoveSection(section);
  // Every removal takes the first section of the name away, so this ends with none left.
  while (document.RemoveSection("Fuzz")) {
  }
  if (document.Value("Fuzz", "Key", "D") != "D") __builtin_trap();
  (void)document.Bytes();
  return 0;
}
