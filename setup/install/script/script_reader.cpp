/*
 * Builds readers that answer from a snapshot of the script, and reads single or numbered values
 * through any such reader. An empty string stands for a missing value throughout, which is why
 * ReadOr and the numbered reads test for emptiness. ReadNumbered rests on ReadNumberedValues, so
 * both skip and order keys alike.
 */
#include "setup/install/script/script_reader.h"

#include <utility>

#include "setup/util/ini_file.h"

namespace setup {

namespace {

ScriptReader SnapshotReader(IniSnapshot snapshot) {
  // The reader owns its snapshot, so it stays usable after the function that made it has returned.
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

std::vector<NumberedValue> ReadNumberedValues(const ScriptReader& read, std::string_view section,
                                              std::string_view keyWord, KeyRange range,
                                              KeyOrder order) {
  std::vector<NumberedValue> values;
  // The loop below stops only when n equals end; a range such as 5 to 2 would start beyond its end
  // and step away from it.
  if (range.first > range.last) return values;
  const bool ascending = order == KeyOrder::kAscending;
  const int step = ascending ? 1 : -1;
  // The end lies one step beyond the last number read: 1 to 3 runs 1, 2, 3 and stops at 4, or runs
  // 3, 2, 1 and stops at 0.
  const int end = ascending ? range.last + 1 : range.first - 1;
  for (int n = ascending ? range.first : range.last; n != end; n += step) {
    std::string value = read(section, NumberedKey(keyWord, n));
    if (!value.empty()) values.push_back({n, std::move(value)});
  }
  return values;
}

std::vector<std::string> ReadNumbered(const ScriptReader& read, std::string_view section,
                                      std::string_view keyWord, KeyRange range, KeyOrder order) {
  std::vector<std::string> values;
  for (NumberedValue& numbered : ReadNumberedValues(read, section, keyWord, range, order)) {
    values.push_back(std::move(numbered.value));
  }
  return values;
}

}  // namespace setup
