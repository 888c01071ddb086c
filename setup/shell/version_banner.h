#pragma once
// The product banner in the backdrop's caption: the product name with the version and build
// number of the running program.

#include <optional>
#include <string>
#include <string_view>

namespace setup {

// "1.7.0.1695" gives "Kaede Installer Version1.70(Build:1695)": the first component, a full stop,
// the second and third written together, then the rest as the build. Fewer components leave the
// missing parts empty ("1695" gives "Kaede Installer Version.(Build:1695)").
std::string VersionBannerText(std::string_view version);

// The banner of the program file at `path`; nothing when the file has no version information.
std::optional<std::string> VersionBannerOf(const std::string& path);

}  // namespace setup
