#include "setup/util/ini_file.h"

#include <exception>

#include "platform/files/private_profile.h"

namespace setup {

std::string ReadIniString(std::string_view section, std::string_view key, std::string_view def,
                          std::string_view file) {
  try {
    return platform::profile::ReadValue(section, key, def, std::string(file),
                                        platform::profile::kValueBufferSize);
  } catch (const std::exception&) {
    return {};
  }
}

platform::Error WriteIniString(std::string_view section, std::string_view key,
                               std::string_view value, std::string_view file) {
  try {
    return platform::profile::WriteValue(section, key, value, std::string(file));
  } catch (const std::exception&) {
    return platform::error::kNotEnoughMemory;
  }
}

}  // namespace setup
