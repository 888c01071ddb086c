#pragma once
// Shell links (".lnk" files) made through the shell's link object, and the special folders
// they are put in. Paths are UTF-8; nothing is thrown.

#include <optional>
#include <string>

#include "platform/core/error.h"

namespace platform::shell {

enum class SpecialFolder { kDesktop, kPrograms, kStartUp, kSendTo };

// The folder's path as the shell names it for the current user, without a trailing backslash;
// nothing when the shell cannot tell.
std::optional<std::string> SpecialFolderPath(SpecialFolder folder);

// Saves a link at `linkPath` that starts `target` in `workingFolder`. Nothing else is set on
// the link. The link object missing (error::kClassNotRegistered), or the save's own failure.
[[nodiscard]] Error SaveLink(const std::string& linkPath, const std::string& target,
                             const std::string& workingFolder);

}  // namespace platform::shell
