/*
 * Splits the two comma-separated values of a file association at their first comma and fills in a
 * default for a missing second part.
 */
#include "setup/install/script/relate_entry.h"

namespace setup {

namespace {

constexpr std::string_view kDescriptionSuffix = " File";
constexpr std::string_view kFirstIcon = "0";

}  // namespace

RelateName ParseRelateName(std::string_view name) {
  RelateName result;
  const std::size_t comma = name.find(',');
  if (comma == std::string_view::npos) {
    result.extension = name;
    // Only a missing comma brings the default: "txt" gives "txt File", but "txt," gives an empty
    // description.
    result.description = name;
    result.description += kDescriptionSuffix;
  } else {
    result.extension = name.substr(0, comma);
    result.description = name.substr(comma + 1);
  }
  return result;
}

RelateFile ResolveRelateFile(std::string_view file, const MacroFolders& folders) {
  const std::size_t comma = file.find(',');
  const std::string_view icon =
      comma == std::string_view::npos ? kFirstIcon : file.substr(comma + 1);
  RelateFile result;
  // Without a comma the substring's length is npos, which takes the whole value as the program.
  result.program = ExpandRunMacros(file.substr(0, comma), folders);
  result.iconLocation = result.program;
  result.iconLocation += ',';
  result.iconLocation += ExpandRunMacros(icon, folders);
  return result;
}

}  // namespace setup
