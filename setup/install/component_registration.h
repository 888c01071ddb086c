#pragma once
// Components that an installed file entry asks to register ("/R"): the file's own
// DllRegisterServer is called. A failure is shown to the user at once and is not one of the
// run's failures.

#include <string>

#include "setup/install/run_host.h"

namespace setup {

inline constexpr std::string_view kRegistrationCaption = "OCX/DLL登録エラー";

// True when the file was loaded, has the entry and the entry returned 0; otherwise the reason
// was shown in a box and the result is false.
bool RegisterComponent(RunHost& host, const std::string& file);

}  // namespace setup
