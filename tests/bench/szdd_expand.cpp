// Expands one SZDD file into another with our decoder, the way msexpand does: the command that
// the expansion figure times against msexpand. Usage: szdd_expand SOURCE TARGET
#include <cstdio>
#include <string>

#include "platform/files/lz/lz_file.h"
#include "platform/files/whole_file.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s SOURCE TARGET\n", argv[0]);
    return 2;
  }
  const platform::Error result = platform::lz::ExpandFile(argv[1], argv[2]);
  if (result.Failed()) {
    std::fprintf(stderr, "%s: expansion failed (error %u)\n", argv[1],
                 static_cast<unsigned>(result.Code()));
    return 1;
  }
  return 0;
}
