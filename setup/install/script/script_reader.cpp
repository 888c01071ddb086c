#include "setup/install/script/script_reader.h"

#include <memory>

#include "platform/files/profile_document.h"
#include "setup/util/ini_file.h"

namespace setup {

ScriptReader ScriptFileReader(std::string file) {
  return BindIniReader([](std::string_view section, std::string_view key, std::string_view def,
                          std::string_view name) { return ReadIniString(section, key, def, name); },
                       std::move(file));
}

ScriptReader ScriptBytesReader(std::string bytes) {
  auto document = std::make_shared<const platform::profile::Document>(std::move(bytes));
  return [document](std::string_view section, std::string_view key) {
    return document->Value(section, key, "");
  };
}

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
