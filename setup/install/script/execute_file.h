#pragma once
// [ExecuteFile] File of the setup script: what happens when the install is complete.

#include <string>
#include <string_view>

#include "setup/install/script/run_macros.h"
#include "setup/install/script/script_reader.h"

namespace setup {

// The value that asks the user to restart the system instead of starting a program.
inline constexpr std::string_view kRebootRequest = "WINDOWS_REBOOT";

struct ExecuteRequest {
  bool reboot = false;     // the value is exactly "WINDOWS_REBOOT"
  std::string program;     // the text before the first comma, macros replaced
  std::string parameters;  // the text after it, macros replaced; empty without a comma
};

// The raw value, "" when the script names nothing.
std::string ReadExecuteFile(const ScriptReader& read);

// The request once the target folder is known. The value is cut at its first comma before the
// macros are replaced, so that a folder with a comma in its name stays part of the program.
ExecuteRequest ResolveExecuteFile(std::string_view value, const MacroFolders& folders);

}  // namespace setup
