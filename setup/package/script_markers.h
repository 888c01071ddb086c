#pragma once
// The disk-change marker written into a script's own bytes: "(Dch)" at the start of the value
// of given lines, as the settings-file reader will return it (after the blanks that follow "=",
// inside a pair of quotes around the whole value). Every other byte stays as the author wrote it.

#include <string>
#include <string_view>
#include <vector>

#include "setup/package/script_layout.h"

namespace setup::package {

// `bytes` with the marker put at the start of the value of each line of `lines` (numbers from
// 1 as in `layout`, which was read from these bytes). A line without a value gets none.
std::string WithDiskMarkers(std::string_view bytes, const ScriptLayout& layout,
                            const std::vector<int>& lines);

}  // namespace setup::package
