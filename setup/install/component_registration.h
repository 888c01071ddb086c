#pragma once
// Components that an installed file entry asks to register ("/R"): the file's own
// DllRegisterServer is called. A failure is shown to the user at once and is not one of the
// run's failures.

#include <string>

#include "setup/install/run_host.h"

namespace setup {

// True when the file was loaded, has the entry and the entry returned 0; otherwise the reason
// was told to the host and the result is false.
bool RegisterComponent(RunHost& host, const std::string& file);

}  // namespace setup
