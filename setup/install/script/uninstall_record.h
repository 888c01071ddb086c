#pragma once
// The uninstall record (UNSETUP.INI) that an install leaves in its target folder: its file names,
// sections, key words, capacities and order, in one place for the three that use them — the
// install that writes it, the install that takes over an earlier record in the same folder, and
// the uninstall that reads it back (and, when files stay, writes what is left of it).
//
// The file, section by section in the order they appear:
//   [Information]        Message1 … Message4, the warning not to edit the file
//   [Title]              UnSetup: the uninstall's title
//   [SetupFolder]        Folder: the target folder as the user typed it;
//                        Parent1 … ParentN: the levels above it that the install itself made,
//                        outermost first (removed, when empty, after the target folder);
//                        ProgramID: read as a fallback for [ProgramID] ID, never written
//   [ProgramID]          ID: the program's line in KAEDE07.INI ("" for none)
//   [DeleteFolder] …     the five numbered lists below, each only when it holds an entry
//   [UnSetupRegistryKey] Key: the system's uninstall entry below HKEY_LOCAL_MACHINE
//   [SetupProgram]       Bits: the width of the setup program that wrote it, 32 or 64
// Uninstallers that know no Parent keys read the record as before and leave those folders.
//
// The width decides what the record's paths and keys mean: on 64-bit Windows a 32-bit program's
// "system32" is SysWOW64 and its HKLM\SOFTWARE is WOW6432Node, so a record is uninstalled only by
// the uninstaller of its own width. Each width has its own uninstaller copy in the Windows folder
// (UninstallerFileName), so that an install of one width never replaces the other's. A record
// without Bits was written before the width was recorded and is taken for the reader's own.
// Texts are UTF-8; the file is Shift-JIS. Nothing is thrown.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/error.h"
#include "platform/files/profile_document.h"
#include "setup/install/script/script_reader.h"
#include "setup/util/slot_list.h"

namespace setup {

inline constexpr std::string_view kRecordName = "UNSETUP.INI";
// The record is written whole under this name beside the old one, then put in its place.
inline constexpr std::string_view kRecordBeingWritten = "UNSETUP.$$$";

inline constexpr std::string_view kRecordSetupFolderSection = "SetupFolder";
inline constexpr std::string_view kRecordSetupFolderKey = "Folder";
inline constexpr std::string_view kRecordParentKeyWord = "Parent";
inline constexpr std::string_view kRecordProgramIdSection = "ProgramID";
inline constexpr std::string_view kRecordProgramIdKey = "ID";
inline constexpr std::string_view kRecordEntrySection = "UnSetupRegistryKey";
inline constexpr std::string_view kRecordEntryKey = "Key";
inline constexpr std::string_view kRecordWidthSection = "SetupProgram";
inline constexpr std::string_view kRecordWidthKey = "Bits";

// The uninstaller copy of a width in the Windows folder: the 32-bit one keeps the name that
// packages have always used, the 64-bit one has a name of its own.
std::string_view UninstallerFileName(int programBits);
// Its copy in the temporary folder, made at the start of an install.
std::string_view StagedUninstallerFileName(int programBits);
// [SetupProgram] Bits of a record: 32 or 64, or 0 when it records none (or no width we know).
int RecordedProgramBits(const ScriptReader& record);

// The system's list of uninstallable programs, below HKEY_LOCAL_MACHINE, where the install adds
// the entry that [UnSetupRegistryKey] names; the value names are the system's own, spelled here
// once for the install that writes them and the uninstall that reads them back.
inline constexpr std::string_view kUninstallListKey =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
inline constexpr char kEntryDisplayName[] = "DisplayName";
inline constexpr char kEntryUninstallString[] = "UninstallString";
inline constexpr char kEntryQuietUninstallString[] = "QuietUninstallString";

// One of the record's numbered lists: "[section]" with keyWord1, keyWord2 … from 1 without gaps.
struct RecordList {
  std::string_view section;
  std::string_view keyWord;
  std::size_t capacity;  // the slots the install keeps, writes and the uninstall reads back
  // Highest number first for the uninstall: folders and keys recorded after the one they lie in
  // are removed before it, and the first association recorded is given back last.
  KeyOrder uninstallOrder;
};

inline constexpr RecordList kRecordFolders{"DeleteFolder", "Folder", 20, KeyOrder::kDescending};
// The record's own path is one of the files: 100 of the script's and the record.
inline constexpr RecordList kRecordFiles{"DeleteFile", "File", 101, KeyOrder::kAscending};
inline constexpr RecordList kRecordShortcuts{"DeleteShortCut", "File", 20, KeyOrder::kAscending};
inline constexpr RecordList kRecordRegistry{"DeleteRegistry", "Key", 20, KeyOrder::kDescending};
inline constexpr RecordList kRecordRelates{"RestoreRelate", "Key", 5, KeyOrder::kDescending};
// The levels above the target that the install made: a path of 260 characters holds no more.
inline constexpr RecordList kRecordParents{"SetupFolder", "Parent", 64, KeyOrder::kDescending};

// The numbered lists in the order they appear in the file.
inline constexpr std::array<const RecordList*, 5> kRecordListsInOrder = {
    &kRecordFolders, &kRecordFiles, &kRecordShortcuts, &kRecordRegistry, &kRecordRelates};

// Everything a record holds.
struct RecordContents {
  std::string unsetupTitle;
  std::string setupFolder;           // as typed, normally with its trailing backslash
  std::vector<std::string> parents;  // outermost first, each with its trailing backslash
  std::string programId;
  SlotList folders{kRecordFolders.capacity};
  SlotList files{kRecordFiles.capacity};
  SlotList shortcuts{kRecordShortcuts.capacity};
  SlotList registry{kRecordRegistry.capacity};
  SlotList relates{kRecordRelates.capacity};
  std::string uninstallKey;
  int programBits = 0;  // 0: not written

  SlotList& ListOf(const RecordList& list);
  const SlotList& ListOf(const RecordList& list) const;
};

// The record's text. `held` is false when a text cannot be written unaltered in Shift-JIS (the
// record would then name a path that is not the one installed).
struct ComposedRecord {
  platform::profile::Document document;
  bool held = true;
};
ComposedRecord ComposeRecord(const RecordContents& contents);

// The record's path in a target folder typed with or without its trailing backslash.
std::string RecordPathIn(std::string_view targetFolder);

// Writes the record into the target folder: whole, beside the old one, then put in its place in
// one step, so that a full disk or a crash never leaves a part of a record. On failure nothing
// of the new record is left and an old one is as it was.
platform::Error WriteRecordFile(std::string_view targetFolder, const ComposedRecord& record);

// The entries of one list as the uninstall takes them, in its order, empty values skipped.
std::vector<std::string> ReadRecordList(const ScriptReader& record, const RecordList& list);
// The entries of one list in the install's order (number 1 first): for taking them over.
std::vector<std::string> ReadRecordListAsWritten(const ScriptReader& record,
                                                 const RecordList& list);

}  // namespace setup
