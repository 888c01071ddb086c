#pragma once
// A [Relate] entry of the setup script: a file association.

#include <string>
#include <string_view>

#include "setup/install/script/run_macros.h"

namespace setup {

struct RelateEntry {
  std::string name;  // [Relate] Name n: extension, optionally "," and description
  std::string file;  // [Relate] File n: program, optionally "," and icon index; never empty
};

struct RelateName {
  std::string extension;    // without its dot
  std::string description;  // the extension and " File" when the script gives none
};

RelateName ParseRelateName(std::string_view name);

struct RelateFile {
  std::string program;       // macros replaced; unquoted
  std::string iconLocation;  // program, "," and icon index (",0" when the script gives none)
};

// The program and icon of an association once the target folder is known. The value is cut at
// its first comma before the macros are replaced, so that a folder with a comma in its name
// stays part of the program.
RelateFile ResolveRelateFile(std::string_view file, const MacroFolders& folders);

}  // namespace setup
