#pragma once
// Whole files read and written in one piece, with UTF-8 names (Windows paths on every back end,
// see file_system.h). Nothing is thrown.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/error.h"

namespace platform::fs {

// The file's bytes; on failure `bytes` is left empty. A file bigger than `largest` bytes (never
// more than 2 GiB − 1) is error::kFileTooLarge, found from its size before anything is read.
Error ReadAll(const std::string& path, std::string& bytes, std::uint64_t largest = 0x7FFFFFFF);
// Creates or replaces the file.
Error WriteAll(const std::string& path, std::string_view bytes);
// Adds the bytes at the end of the file, made when it is not there; each call reaches the file
// before it returns, so that a process that dies afterwards leaves what was appended. Others may
// read the file meanwhile.
Error AppendAll(const std::string& path, std::string_view bytes);

}  // namespace platform::fs
