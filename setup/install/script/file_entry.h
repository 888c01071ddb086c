#pragma once
// A [CopyFile] File entry of the setup script: where the file comes from, where it goes and the
// options that travel with it into the uninstall record.

#include <string>
#include <string_view>

namespace setup {

inline constexpr std::string_view kDiskChangeMarker = "(Dch)";
// A destination file name that asks for the name recorded in the compressed source.
inline constexpr std::string_view kAutoExtName = "AUTO.EXT";

struct FileEntry {
  // The file is the first of the next source disk: the run asks for that disk before it.
  bool diskChange = false;
  // The source file name ends in "_": an LZ-compressed file that the run expands while copying.
  bool compressed = false;
  // The source folder without its trailing backslash, "\" and the source file name. The marker
  // is not part of it; it is `diskChange`.
  std::string source;
  // The installed path, macros not yet replaced; it may end in "\AUTO.EXT".
  std::string destination;
  // The value from its first comma to its end, comma included; empty without a comma.
  std::string options;
};

// Takes a non-empty [CopyFile] value apart: options at the first comma, then the "(Dch)" marker,
// then the installed name after the first "|"; the source name is the path's text after its last
// "\" or ":", always looked for in `sourceFolder`. A path that is a macro directly followed by
// the name ("(App)VIEWER.EX_") reads as the macro, a backslash and the name.
FileEntry ParseFileEntry(std::string_view value, std::string_view sourceFolder);

// The options ask for the installed file to be registered as a component ("/R" anywhere).
bool RegistersComponent(std::string_view options);

// The part of the options that the uninstall run looks at: the three characters from the comma,
// so only the first option counts there (",/C/R" keeps "/C", ",/R/C" loses it).
std::string RemovalFlags(std::string_view options);

}  // namespace setup
