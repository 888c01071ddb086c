#pragma once
// The entries of the uninstall record (UNSETUP.INI) taken apart as the uninstall run reads them.
// The record may have been edited or cut short since the install wrote it, so every reading
// refuses what the install never writes and what would act on more than the entry names: a
// registry key that is a root, a file entry without a path, an association without an extension.
// Texts are UTF-8; nothing is thrown and nothing touches the machine.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "setup/install/script/registry_entry.h"
#include "setup/install/script/uninstall_record.h"

namespace setup {

// A [DeleteFile] entry: the installed path and the flags that follow it.
struct RecordedFile {
  std::string path;
  // "" or the three characters from the comma on: only the first flag after the comma counts
  // (",/R/C" gives ",/R").
  std::string flags;
};

// The flags begin at the first comma after the path's last backslash: a target folder that the
// user named with a comma ("D:\Tools,2\APP.EXE,/F") stays part of the path. Entries without
// such a folder read as they always did, at their first comma.
RecordedFile SplitRecordedFile(std::string_view entry);

// What the run does with a recorded file.
enum class FileRemoval {
  kDelete,  // deleted without a question
  kAsk,     // "/C": the user decides
  kKeep,    // "/L": never deleted
};
FileRemoval RemovalOf(const RecordedFile& file);

// A component (".DLL" or ".OCX") in the Windows or the system folder that the entry does not
// mark "/F" or "/C" for removal: other programs may use it, so it is neither deleted nor reported.
bool IsSharedComponent(const RecordedFile& file, std::string_view windowsFolder,
                       std::string_view systemFolder);

// A [DeleteRegistry] entry as a key to delete: its root tag ("(Class)", "(Cuser)", "(Local)",
// "(Users)", exactly) or, without one, the whole entry as a path below the current user's root.
// The path loses the backslashes at its ends, as the registry takes it. Nothing for an entry
// that names a root itself.
std::optional<RegistryKeyPath> RecordedKeyToDelete(std::string_view entry);

// [UnSetupRegistryKey] Key as the key to delete below the local machine's root: only an entry of
// the system's uninstall list, which is all the install writes there. Anything else (missing,
// empty, the list itself, another key) gives nothing: deleting it could take a whole branch of
// the machine's settings with it.
std::optional<std::string> UninstallEntryKey(std::string_view recordedKey);

// The record an entry of the system's uninstall list starts the uninstaller with: the argument
// after the program in its UninstallString, which the install writes as
// "<uninstaller>" "<record>", both quoted. Either may also stand without quotes: the program then
// ends at the first blank, the record at the next " /" (the switches that may follow) or at the
// end. Nothing for a command without a record.
std::optional<std::string> RecordOfUninstallCommand(std::string_view command);

// [SetupFolder] Parent entries (as ReadRecordList gives them, innermost first) that the run may
// remove when they are empty: only levels above the setup folder, never a drive's root. An entry
// of a tampered record that names any other folder is left out, so that the run never touches a
// folder the install did not make on the way to its target.
std::vector<std::string> MadeParentsToRemove(std::string_view setupFolder,
                                             const std::vector<std::string>& parents);

// A [RestoreRelate] entry: an extension and the file type its key had before the install.
struct RecordedRelate {
  std::string extension;  // without its dot; never empty, never holds a backslash
  std::string previous;   // "" when it had none
};

// The text before the first comma is the extension, the text after it the earlier type. Nothing
// for an entry without a comma (the install always writes one) or without a usable extension.
std::optional<RecordedRelate> ParseRecordedRelate(std::string_view entry);

// The file type the install gives an extension: the extension and "_auto_file".
std::string OwnFileType(std::string_view extension);

// The same text when both are upper-cased as the system locale maps them.
bool SameWithoutCase(std::string_view a, std::string_view b);

}  // namespace setup
