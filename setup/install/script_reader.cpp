/*
 * Gives script readers a fallback for empty values and builds numbered key names, so that
 * "Message" and 3 become "Message3".
 */
#include "setup/install/script_reader.h"

namespace setup {

std::string ReadOr(const ScriptReader& read, std::string_view section, std::string_view key,
                   std::string_view fallback) {
  std::string value = read(section, key);
  if (value.empty()) value = fallback;
  return value;
}

std::string NumberedKey(std::string_view key, int n) {
  std::string name(key);
  name += std::to_string(n);
  return name;
}

}  // namespace setup
