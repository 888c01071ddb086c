#include "setup/package/script_markers.h"

#include <algorithm>

#include "setup/install/script/file_entry.h"

namespace setup::package {

namespace {

// Where the value as read begins, as an offset into `bytes`; npos for a line without one.
std::size_t ValueStart(std::string_view bytes, const platform::profile::ProfileLine& line) {
  if (!line.hasValue) return std::string_view::npos;
  std::size_t at = static_cast<std::size_t>(line.value.data() - bytes.data());
  // The reader drops one pair of equal quotes around the whole value.
  if (platform::profile::StripQuotes(line.value).size() != line.value.size()) ++at;
  return at;
}

}  // namespace

std::string WithDiskMarkers(std::string_view bytes, const ScriptLayout& layout,
                            const std::vector<int>& lines) {
  std::vector<std::size_t> offsets;
  for (const int number : lines) {
    if (number < 1 || static_cast<std::size_t>(number) > layout.lines.size()) continue;
    const std::size_t at = ValueStart(bytes, layout.lines[number - 1]);
    if (at != std::string_view::npos) offsets.push_back(at);
  }
  // From the end, so that each offset still points where it did.
  std::sort(offsets.begin(), offsets.end(), std::greater<>());
  std::string marked(bytes);
  for (const std::size_t at : offsets) marked.insert(at, kDiskChangeMarker);
  return marked;
}

}  // namespace setup::package
