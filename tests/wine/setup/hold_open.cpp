// Test helper for the end-to-end fault cases: "hold_open FILE" keeps FILE open with no sharing,
// as a running program holds its own files, so that nobody can replace, rename or delete it.
// It prints "held" once the file is open (the test waits for that line before it goes on), then
// keeps the file until its standard input closes or a line arrives, and exits 0.
// Exit code 1: the file could not be opened (the line says why); 2: wrong arguments.

#include <windows.h>

#include <cstdio>

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::fputs("usage: hold_open FILE\n", stderr);
    return 2;
  }
  HANDLE file =
      CreateFileW(argv[1], GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    std::printf("not held: error %lu\n", GetLastError());
    std::fflush(stdout);
    return 1;
  }
  std::puts("held");
  std::fflush(stdout);
  // A read that ends at the end of input or with a line: either is the test's signal to let go.
  char line[256];
  std::fgets(line, sizeof line, stdin);
  CloseHandle(file);
  return 0;
}
