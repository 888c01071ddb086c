#include "setup/shell/version_banner.h"

#include "platform/system/file_version.h"

namespace setup {

namespace {

// The text before the first "." (taken from `rest` together with that "."); when there is no
// "." nothing is taken and the text stays for the build.
std::string TakeComponent(std::string_view& rest) {
  const std::size_t dot = rest.find('.');
  if (dot == std::string_view::npos) return {};
  std::string part(rest.substr(0, dot));
  rest.remove_prefix(dot + 1);
  return part;
}

}  // namespace

std::string VersionBannerText(std::string_view version) {
  std::string text = "Kaede Installer Version" + TakeComponent(version) + ".";
  text += TakeComponent(version);
  text += TakeComponent(version);
  return text + "(Build:" + std::string(version) + ")";
}

std::optional<std::string> VersionBannerOf(const std::string& path) {
  const std::optional<std::string> version = platform::system::JapaneseFileVersion(path);
  if (!version) return std::nullopt;
  return VersionBannerText(*version);
}

}  // namespace setup
