/*
 * Expands a folder macro in one left-to-right pass, with AddBackslash and RemoveBackslash settling
 * the separators.
 */
#include "setup/util/path_macro.h"

#include "setup/util/strutil.h"

namespace setup {

std::string ReplaceMacro(std::string_view text, std::string_view macro, std::string_view folder) {
  std::string result(text);
  // An empty macro would be found at every position and the loop would never end.
  if (macro.empty()) return result;
  const std::string inserted = AddBackslash(folder, "B");
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = result.find(macro, from);
    if (at == std::string::npos) return result;
    // The inserted folder already ends in a backslash, so one is dropped here: "(App)\DATA" with
    // "C:\P" gives "C:\P\DATA".
    const std::string after =
        RemoveBackslash(std::string_view(result).substr(at + macro.size()), "T");
    result = result.substr(0, at) + inserted + after;
    from = at + inserted.size();
  }
}

}  // namespace setup
