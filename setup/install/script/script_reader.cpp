#include "setup/install/script/script_reader.h"

#include <utility>

#include "setup/util/ini_file.h"

namespace setup {

namespace {

ScriptReader SnapshotReader(IniSnapshot snapshot) {
  return [snapshot = std::move(snapshot)](std::string_view section, std::string_view key) {
    return snapshot.Read(section, key, "");
  };
}

}  // namespace

ScriptReader ScriptFileReader(std::string file) {
  return SnapshotReader(IniSnapshot::OfFile(file));
}

ScriptReader ScriptBytesReader(std::string bytes) {
  return SnapshotReader(IniSnapshot::OfBytes(std::move(bytes)));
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
