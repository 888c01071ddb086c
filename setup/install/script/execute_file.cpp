/*
 * Reads the script's closing action and splits it into a restart request or a program with its
 * parameters.
 */
#include "setup/install/script/execute_file.h"

namespace setup {

std::string ReadExecuteFile(const ScriptReader& read) { return read("ExecuteFile", "File"); }

ExecuteRequest ResolveExecuteFile(std::string_view value, const MacroFolders& folders) {
  ExecuteRequest request;
  if (value == kRebootRequest) {
    request.reboot = true;
    return request;
  }
  const std::size_t comma = value.find(',');
  // Without a comma the length is npos, so the whole value is the program.
  request.program = ExpandRunMacros(value.substr(0, comma), folders);
  if (comma != std::string_view::npos) {
    request.parameters = ExpandRunMacros(value.substr(comma + 1), folders);
  }
  return request;
}

}  // namespace setup
