#pragma once
// Whole-file reading and writing with UTF-8 names. Failures come back as false with the
// platform's error code; nothing is thrown.

#include <string>

namespace platform::files {

bool ReadAll(const std::string& path, std::string& bytes, int& error);
// Creates or replaces the file.
bool WriteAll(const std::string& path, const std::string& bytes, int& error);

}  // namespace platform::files
