#pragma once
// The setup program's command line, the same for SETUP.EXE and the uninstaller copy. Switches
// are case-insensitive and may stand anywhere; the first argument that is not a switch is the
// uninstall record that selects uninstall mode. A path given without quotes may hold blanks: it
// runs to the next " /" (no file name holds a "/") or to the end.

#include <string>
#include <string_view>

namespace setup {

enum class Display {
  kFull,     // the backdrop and the dialog; a person answers
  kPassive,  // the backdrop and the dialog show the progress; nobody is asked; ends by itself
  kSilent,   // nothing is shown; nobody is asked
};

struct CommandLine {
  Display display = Display::kFull;
  std::string targetFolder;  // /D=: over the script's default and the remembered folder
  bool log = false;          // /LOG or /LOG=FILE
  std::string logFile;       // empty: the default place
  bool noRestart = false;    // /NORESTART
  bool usage = false;        // /?
  std::string recordPath;    // the first argument that is not a switch
  std::string error;         // what was not understood; empty when everything was
};

CommandLine ParseCommandLine(std::string_view argumentText);

// The usage box's text.
std::string UsageText();

// The default log file in `tempFolder` ("...\" with its backslash): SETUP.LOG, or UNSETUP.LOG
// for an uninstall.
std::string DefaultLogFile(const std::string& tempFolder, bool uninstall);

}  // namespace setup
