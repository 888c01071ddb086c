/*
 * Builds the bytes of a settings file in memory together with the section and key pairs that can
 * be looked up in it. MakeScript opens a section with AddSection, and AddEntry then appends a line
 * and records its names in the same step. The order matters: AddEntry does not write its section
 * into the bytes, so the argument has to name the section opened last.
 */
#pragma once
// A setup script of 100 entries, as a package maker writes one (Shift-JIS, CR LF), and the
// section and key of each entry, for timing ReadIniString.

#include <string>
#include <utility>
#include <vector>

namespace profile_bench {

struct Entry {
  std::string section;
  std::string key;
};

struct Script {
  std::string bytes;
  std::vector<Entry> entries;
};

inline void AddEntry(Script& script, const std::string& section, const std::string& key,
                     const std::string& value) {
  script.bytes.append(key).append("=").append(value).append("\r\n");
  script.entries.push_back({section, key});
}

inline void AddSection(Script& script, const std::string& section) {
  script.bytes.append("[").append(section).append("]\r\n");
}

inline Script MakeScript() {
  // The entries add up to 100: 2 in Title, 2 in Extend, 10 folders, 75 files, 5 shortcuts of two
  // lines each and 1 in ExecuteFile.
  Script script;
  AddSection(script, "Title");
  // The text is spelled as Shift-JIS bytes because AddEntry appends it unconverted. A hex escape
  // takes in every hex digit that follows, so the blank also ends the last one.
  AddEntry(script, "Title", "Setup", "\x83\x81\x83\x8D\x83\x5F\x83\x93 Setup");  // メロダン
  AddEntry(script, "Title", "UnSetup", "\x83\x81\x83\x8D\x83\x5F\x83\x93 UnSetup");
  AddSection(script, "Extend");
  AddEntry(script, "Extend", "SetupSpeed", "400");
  AddEntry(script, "Extend", "Enabled", "True");
  AddSection(script, "MakeFolder");
  for (int i = 1; i <= 10; ++i) {
    const std::string n = std::to_string(i);
    AddEntry(script, "MakeFolder", "Folder" + n, "(App)\\DATA" + n);
  }
  AddSection(script, "CopyFile");
  for (int i = 1; i <= 75; ++i) {
    const std::string n = std::to_string(i);
    AddEntry(script, "CopyFile", "File" + n, "(App)\\DATA" + n + "\\FILE" + n + ".DA_,/R");
  }
  AddSection(script, "ShortCut");
  for (int i = 1; i <= 5; ++i) {
    const std::string n = std::to_string(i);
    AddEntry(script, "ShortCut", "Make" + n, "(App)\\MELODAN.EXE");
    AddEntry(script, "ShortCut", "Name" + n, "(Sta)\x83\x81\x83\x8D\x83\x5F\x83\x93\\Viewer,(App)");
  }
  AddSection(script, "ExecuteFile");
  AddEntry(script, "ExecuteFile", "File", "(App)MELODAN.EXE");
  return script;
}

}  // namespace profile_bench
