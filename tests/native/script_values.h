#pragma once
// A setup script held in memory, read as the settings-file reader reads a file: "[Section]"
// lines and "key=value" lines, section and key names matched without regard to ASCII case,
// blanks around names and values removed, the first of two equal keys counting.

#include <cctype>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "setup/install/script_reader.h"

namespace script_test {

inline std::string Fold(std::string_view name) {
  std::string folded(name);
  for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return folded;
}

inline std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

class ScriptValues {
 public:
  explicit ScriptValues(std::string_view text) {
    std::string section;
    while (!text.empty()) {
      const std::size_t end = text.find('\n');
      AddLine(Trim(text.substr(0, end)), section);
      text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
  }

  std::string Read(std::string_view section, std::string_view key) const {
    const auto found = values_.find({Fold(section), Fold(key)});
    return found == values_.end() ? std::string() : found->second;
  }

  setup::ScriptReader Reader() const {
    return [this](std::string_view section, std::string_view key) { return Read(section, key); };
  }

 private:
  void AddLine(std::string_view line, std::string& section) {
    if (line.starts_with('[') && line.ends_with(']') && line.size() >= 2) {
      section = Fold(Trim(line.substr(1, line.size() - 2)));
      return;
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return;
    const std::string key = Fold(Trim(line.substr(0, equals)));
    values_.emplace(std::make_pair(section, key), std::string(Trim(line.substr(equals + 1))));
  }

  std::map<std::pair<std::string, std::string>, std::string> values_;
};

}  // namespace script_test
