#pragma once
// What the parts of the script checker share while they check one script: the script as the
// program reads it, where its lines are, the source disks, and the findings so far. Internal to
// setup/package.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/error.h"
#include "platform/files/profile_document.h"
#include "setup/install/script/run_macros.h"
#include "setup/install/script/script_reader.h"
#include "setup/package/script_findings.h"
#include "setup/package/script_layout.h"

namespace setup::package {

// Folders that stand for the macros while a script is checked. They are unlike any folder a
// script names itself, so a path that begins with one of them came from that macro; ShownPath
// turns them back into the macros.
MacroFolders PlaceholderFolders();
// A path with its placeholder folders written as the macros again ("(App)\BIN\VIEWER.EXE").
std::string ShownPath(std::string_view expanded);
// Below the target folder ("(App)"), the folder itself included.
bool IsUnderTarget(std::string_view expanded);
// A folder that is there before the run makes anything: a drive's root, a macro's folder or one
// above the target folder (the folder check makes the target with every level above it).
bool ExistsBeforeTheRun(std::string_view folder);
// A full path: a drive, a network path, or a macro's folder; anything else is relative to the
// folder SETUP happens to be in.
bool IsFullPath(std::string_view expanded);
// The folder of a path with its trailing backslash ("" without one).
std::string FolderOf(std::string_view path);
// Upper case, as the platform compares file names.
std::string Folded(std::string_view path);
// Every `from` in `text` replaced by `to`.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to);
// The system's message for an error code without its line end ("error N" when it has none).
std::string ErrorText(platform::Error code);

// Every "(" + letters + ")" of a value that is a macro written in another case ("(app)").
std::vector<std::string> MistypedMacros(std::string_view value);
// Every macro of a value, exact or in another case: for values where none is replaced.
std::vector<std::string> AnyMacros(std::string_view value);
// The exact spelling of a token in another case among `known`; "" when none.
std::string SameInAnotherCase(std::string_view token, const std::vector<std::string_view>& known);

struct CheckContext {
  CheckContext(std::string_view bytes, const ScriptLayout& layout, std::vector<std::string> disks,
               std::vector<Finding>& findings);

  const ScriptLayout& layout;
  ScriptReader read;                            // the program's reader of the script
  platform::profile::IndexedDocument document;  // the same reader, for values beyond 254
  std::vector<std::string> disks;               // source folders, disk 1 first
  bool filesFolder = false;  // `disks` is the folder of files a build takes the disks from
  MacroFolders folders = PlaceholderFolders();
  std::vector<Finding>& findings;

  void Add(Severity severity, int line, std::string text);
  // About the byte `at` of a key's value as the reader gives it (without the quotes it drops):
  // the finding points there.
  void AddAt(Severity severity, std::string_view section, std::string_view key, std::size_t at,
             std::string text);
  // The column of the byte `at` of the value (in UTF-8, as the checks read it) on its line; 0
  // when the line has no such byte.
  int ValueColumn(int line, std::size_t at) const;
  int Line(std::string_view section, std::string_view key) const {
    return layout.LineOf(section, key);
  }
  // Warns of macros in a value where the program replaces none.
  // `value` lies `at` bytes into the key's value (for the findings' columns).
  void NoMacrosIn(std::string_view section, std::string_view key, std::string_view value,
                  std::string_view where, std::size_t at = 0);
  // A destination (a file's path, a folder to make) with a macro in another case, or one that
  // begins with a "(Name)" that is no macro: SETUP takes the text as it is, so the file goes to
  // a folder of that literal name below wherever SETUP runs. Errors.
  void MacrosInDestination(std::string_view section, std::string_view key, std::string_view path,
                           std::size_t at = 0);
  // Warns of macros written in another case in a value where macros are replaced.
  void MacrosSpelt(std::string_view section, std::string_view key, std::string_view value,
                   std::size_t at = 0);
};

// The value pass: values cut at 254 bytes, start-up values, tags and macros of each value, the
// registry and association values, the keys the uninstall deletes, the program started at the
// end.
void CheckValues(CheckContext& context);

// The install pass: the plan's entries as the run works through them: entries dropped, numbers
// skipped, folders and their order, the files on the disks (compressed files, their names,
// components), destinations, shortcuts, associations and the program started at the end against
// what is installed.
void CheckInstall(CheckContext& context);

}  // namespace setup::package
