// Compresses one file into another with our SZDD encoder, as mscompress does: the command that
// the interoperability test hands to msexpand and the compression figure times against
// mscompress. The last character of the source's name is recorded when the name has an
// extension (VIEWER.EXE records 'E' for VIEWER.EX_), as the platform's expander reads it.
// Usage: szdd_compress SOURCE TARGET
#include <cstdio>
#include <string>

#include "platform/files/whole_file.h"
#include "setup/package/szdd_encoder.h"

namespace {

char RecordedCharacter(const std::string& path) {
  const std::size_t nameStart = path.find_last_of("\\/") + 1;  // npos + 1 == 0
  const std::size_t dot = path.find('.', nameStart);
  if (dot == std::string::npos || dot + 1 == path.size()) return '\0';
  return path.back();
}

int Fail(const char* what, const char* path, platform::Error result) {
  std::fprintf(stderr, "%s: %s failed (error %u)\n", path, what,
               static_cast<unsigned>(result.Code()));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s SOURCE TARGET\n", argv[0]);
    return 2;
  }
  std::string data;
  if (const platform::Error result = platform::fs::ReadAll(argv[1], data); result.Failed()) {
    return Fail("reading", argv[1], result);
  }
  std::string compressed;
  if (const platform::Error result =
          setup::CompressSzdd(data, RecordedCharacter(argv[1]), compressed);
      result.Failed()) {
    return Fail("compression", argv[1], result);
  }
  if (const platform::Error result = platform::fs::WriteAll(argv[2], compressed); result.Failed()) {
    return Fail("writing", argv[2], result);
  }
  return 0;
}
