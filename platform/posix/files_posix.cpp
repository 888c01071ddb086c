/*
 * Reads, writes and deletes whole files through the standard library, reporting read and write
 * failures as errno values.
 */
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "platform/files.h"

namespace platform::files {

bool ReadAll(const std::string& path, std::string& bytes, int& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = errno != 0 ? errno : ENOENT;
    return false;
  }
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) {
    error = EIO;
    return false;
  }
  return true;
}

bool WriteAll(const std::string& path, const std::string& bytes, int& error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    error = errno != 0 ? errno : EACCES;
    return false;
  }
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes what is still buffered, so a write that fails only then shows in the stream
  // state tested next.
  out.close();
  if (!out) {
    error = EIO;
    return false;
  }
  return true;
}

bool RemoveFile(const std::string& path) {
  // A file that is already gone counts as removed.
  return std::remove(path.c_str()) == 0 || errno == ENOENT;
}

}  // namespace platform::files
