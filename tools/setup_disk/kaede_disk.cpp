// KaedeDisk: tools for the makers of setup disks. "KaedeDisk check SCRIPT" reports what SETUP
// would silently get wrong in a setup script and its disks (see setup/package/script_check.h).
// Exit status: 0 no errors, 1 errors (or warnings with --werror), 2 wrong use or an unreadable
// script.

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/core/error.h"
#include "platform/files/file_system.h"
#include "platform/files/whole_file.h"
#include "setup/package/script_check.h"
#include "setup/package/script_findings.h"
#include "tools/console_text.h"

namespace {

namespace stdfs = std::filesystem;
using namespace setup::package;

constexpr char kHelp[] =
    R"(NAME
    KaedeDisk - tools for the makers of Kaede Installer setup disks

SYNOPSIS
    KaedeDisk check SCRIPT [--source FOLDER]... [--brief] [--werror]
    KaedeDisk build ...            (not yet available)
    KaedeDisk --help

DESCRIPTION
    check
        Reads the setup script SCRIPT (SETUP.INI, Shift-JIS) with the same code SETUP.EXE reads
        it with, and reports what SETUP would silently tolerate or get wrong:
          - sections and keys SETUP never reads: unknown or misspelt names (with the name you
            probably meant), numbered keys beyond their range (Folder21, File100) or with
            leading zeros (File01), repeated sections and keys, lines the reader ignores;
            names in another case are read all the same and only noted;
          - numbers skipped in a group (File3 missing between File2 and File4);
          - values longer than the 254 bytes SETUP reads, quotes the reader drops, bytes that
            are not Shift-JIS, a script saved as UTF-8 or UTF-16;
          - tags, markers and macros in another case or misspelt ((dsk), (dch), (app),
            (local), windows_reboot): SETUP takes them for plain text; macros where none is
            replaced (registry keys, link names, [Relate] names, [DeleteRegistry]);
          - entries SETUP drops: a registry key without a value name, an association without a
            program; keys that lack their leading key (Name without Make, Value without Key);
          - [CopyFile] sources missing from their disk, compressed sources (name ending in "_")
            that are not SZDD files or are damaged, AUTO.EXT destinations of files that record
            no name, /R components that export no DllRegisterServer, options SETUP or the
            uninstall ignore, destinations installed twice or into folders nobody makes;
          - [MakeFolder] folders listed before their parent, or whose parent nobody makes;
          - shortcuts, associations and the program started at the end that open a file in the
            target folder which the script does not install.
        Findings are errors (SETUP will not do what the script says), warnings (it does
        something defined that is probably not what was meant) and notes.

    build
        Makes a setup disk from a script and its files. Not yet available.

OPTIONS
    --source FOLDER
        The folder of a source disk; give one per disk, disk 1 first (a file marked (Dch)
        starts the next disk). Without it, the script's own folder is disk 1.
    --brief
        One line per finding, as compilers write them: FILE:LINE: error: TEXT (FILE: error:
        TEXT for the whole file). Without it, the findings are grouped by section with the
        line they are about.
    --werror
        Warnings count as errors for the exit status.
    --help
        This text.

EXIT STATUS
    0   no errors (warnings and notes allowed)
    1   errors, or warnings with --werror
    2   wrong use, or the script cannot be read

EXAMPLES
    KaedeDisk check SETUP.INI
        Checks the script against the files beside it.
    KaedeDisk check disk1/SETUP.INI --source disk1 --source disk2
        A two-disk package.
    KaedeDisk check --brief --werror build/melodan-disk/SETUP.INI
        For a build: nothing may be wrong.
)";

// The file services take full paths (on the simulated platform, host paths start with "/").
std::string FullPath(const stdfs::path& path) {
  std::error_code error;
  const stdfs::path full = stdfs::absolute(path, error);
  return tools::PathText(error ? path : full.lexically_normal());
}

int Usage(const std::string& why) {
  tools::Say(stderr, "KaedeDisk: " + why +
                         "\nUsage: KaedeDisk check SCRIPT [--source FOLDER]... "
                         "[--brief] [--werror]\n       KaedeDisk --help\n");
  return 2;
}

std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

int Check(const std::vector<stdfs::path>& args) {
  std::vector<stdfs::path> scripts;
  std::vector<std::string> sources;
  bool brief = false;
  bool werror = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const stdfs::path& arg = args[i];
    if (arg == "--brief") {
      brief = true;
    } else if (arg == "--werror") {
      werror = true;
    } else if (arg == "--source") {
      if (i + 1 >= args.size()) return Usage("--source needs a folder");
      sources.push_back(FullPath(args[++i]));
    } else if (tools::PathText(arg).starts_with("--")) {
      return Usage("unknown option " + tools::PathText(arg));
    } else {
      scripts.push_back(arg);
    }
  }
  if (scripts.size() != 1) return Usage("check takes one script");

  CheckInput input;
  input.scriptPath = FullPath(scripts[0]);
  input.sourceFolders = sources;
  std::string bytes;
  const platform::Error read = platform::fs::ReadAll(input.scriptPath, bytes);
  if (read.Failed()) {
    tools::Say(stderr, "KaedeDisk: cannot read " + tools::PathText(scripts[0]) + ": " +
                           Trimmed(platform::fs::SystemMessage(read)) + "\n");
    return 2;
  }
  const std::vector<Finding> findings = CheckScriptBytes(bytes, input);
  const std::string shown = tools::PathText(scripts[0]);
  tools::Say(stdout, brief ? FormatBrief(shown, findings)
                           : FormatForPeople(shown, findings, QuoteLines(bytes)));
  const FindingCounts counts = CountFindings(findings);
  return counts.errors > 0 || (werror && counts.warnings > 0) ? 1 : 0;
}

int Run(const std::vector<stdfs::path>& args) {
  if (args.empty()) return Usage("no command");
  const std::string command = tools::PathText(args[0]);
  if (command == "--help" || command == "-h" || command == "help" || command == "/?") {
    tools::Say(stdout, kHelp);
    return 0;
  }
  if (command == "check") return Check(std::vector<stdfs::path>(args.begin() + 1, args.end()));
  if (command == "build") {
    tools::Say(stderr,
               "KaedeDisk: build is not yet available; make the disk by hand and check it with "
               "\"KaedeDisk check\"\n");
    return 2;
  }
  return Usage("unknown command " + command);
}

}  // namespace

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) { return Run(std::vector<stdfs::path>(argv + 1, argv + argc)); }
#else
int main(int argc, char** argv) { return Run(std::vector<stdfs::path>(argv + 1, argv + argc)); }
#endif
