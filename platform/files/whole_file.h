#pragma once
// Whole files read and written in one piece, with UTF-8 names (Windows paths on every back end,
// see file_system.h). Nothing is thrown.

#include <string>
#include <string_view>

#include "platform/core/error.h"

namespace platform::fs {

// The file's bytes; on failure `bytes` is left empty.
Error ReadAll(const std::string& path, std::string& bytes);
// Creates or replaces the file.
Error WriteAll(const std::string& path, std::string_view bytes);

}  // namespace platform::fs
