// The record's entries as the uninstall run reads them: file flags, shared components, keys it
// may delete, associations it may give back and the made parents it may remove; and the record
// that an entry of the system's list names.

#include "setup/uninstall/recorded_entries.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using setup::FileRemoval;
using setup::RegistryRoot;

// Feeds entries, written as an uninstall record holds them, to the functions that interpret them,
// and compares the paths, flags, registry keys and folders that come out. No simulated machine is
// needed, since text goes in and values come out. A file entry is split first, and the split
// result is what the removal and shared-component checks work on. Where an entry names nothing
// that can be used, the parsers for keys, associations and commands return an empty optional.
TEST(RecordedEntries, FileFlagsBeginAtTheFirstCommaAfterTheFolder) {
  struct Case {
    const char* entry;
    const char* path;
    const char* flags;
    FileRemoval removal;
  };
  // The comma is searched for after the last backslash, so in D:\Tools,2\APP.EXE,/L the first
  // comma belongs to the folder and only ,/L is the flag. Of several flags just the first is kept:
  // /C/R asks, while /R/C deletes.
  const Case cases[] = {
      {"C:\\APP\\A.EXE", "C:\\APP\\A.EXE", "", FileRemoval::kDelete},
      {"C:\\APP\\A.EXE,/L", "C:\\APP\\A.EXE", ",/L", FileRemoval::kKeep},
      {"C:\\APP\\A.DLL,/C/R", "C:\\APP\\A.DLL", ",/C", FileRemoval::kAsk},
      {"C:\\APP\\A.DLL,/R/C", "C:\\APP\\A.DLL", ",/R", FileRemoval::kDelete},
      {"C:\\APP\\A.DLL,/L/C", "C:\\APP\\A.DLL", ",/L", FileRemoval::kKeep},
      {"D:\\Tools,2\\APP.EXE,/L", "D:\\Tools,2\\APP.EXE", ",/L", FileRemoval::kKeep},
      {"D:\\Tools,2\\APP.EXE", "D:\\Tools,2\\APP.EXE", "", FileRemoval::kDelete},
      {"A.EXE,/C", "A.EXE", ",/C", FileRemoval::kAsk},
      {",/F", "", ",/F", FileRemoval::kDelete},
      {"C:\\APP\\A.EXE,", "C:\\APP\\A.EXE", ",", FileRemoval::kDelete},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    const setup::RecordedFile file = setup::SplitRecordedFile(c.entry);
    EXPECT_EQ(file.path, c.path);
    EXPECT_EQ(file.flags, c.flags);
    // /L keeps the file and /C asks; no flag, a bare comma, /R and /F all lead to deletion.
    EXPECT_EQ(setup::RemovalOf(file), c.removal);
  }
}

TEST(RecordedEntries, OnlyUnflaggedComponentsInTheSystemsFoldersAreShared) {
  struct Case {
    const char* entry;
    bool shared;
  };
  // A component counts by its extension and its folder, both in either case. As a first flag /R
  // leaves it shared, while /F or /C takes it out.
  const Case cases[] = {
      {"C:\\WINDOWS\\SYSTEM\\A.DLL", true},
      {"c:\\windows\\b.ocx", true},
      {"C:\\WINDOWS\\SYSTEM\\A.DLL,/R", true},
      {"C:\\WINDOWS\\SYSTEM\\A.DLL,/F", false},
      {"C:\\WINDOWS\\SYSTEM\\A.DLL,/C", false},
      {"C:\\WINDOWS\\SYSTEM\\A.DLL,/R/F", true},  // only the first flag counts
      {"C:\\WINDOWS\\SYSTEM\\A.EXE", false},
      {"C:\\APP\\A.DLL", false},
      {"C:\\WINDOWS Tools\\Viewer\\VW.DLL", false},  // another folder that begins alike
      {"C:\\WINDOWSX\\A.DLL", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    // The folders end in a backslash, which is what keeps C:\WINDOWSX and C:\WINDOWS Tools from
    // passing as C:\WINDOWS.
    EXPECT_EQ(setup::IsSharedComponent(setup::SplitRecordedFile(c.entry), "C:\\WINDOWS\\",
                                       "C:\\WINDOWS\\SYSTEM\\"),
              c.shared);
  }
}

TEST(RecordedEntries, KeysThatNameARootAreNeverDeleted) {
  struct Case {
    const char* entry;
    bool deleted;
    RegistryRoot root;
    const char* path;
  };
  // The root's name is matched in its exact case, so (local)Software is an ordinary path under the
  // current user. Trailing backslashes are dropped first, and if no path is left there is no key:
  // deleting it would mean deleting a whole root.
  const Case cases[] = {
      {"(Class).vwr", true, RegistryRoot::kClassesRoot, ".vwr"},
      {"(Local)\\SOFTWARE\\Kaede\\", true, RegistryRoot::kLocalMachine, "SOFTWARE\\Kaede"},
      {"(Users).DEFAULT\\Kaede", true, RegistryRoot::kUsers, ".DEFAULT\\Kaede"},
      {"Software\\Kaede", true, RegistryRoot::kCurrentUser, "Software\\Kaede"},
      {"(local)Software", true, RegistryRoot::kCurrentUser, "(local)Software"},
      {"(Cuser)", false, {}, ""},
      {"(Local)\\", false, {}, ""},
      {"\\\\\\", false, {}, ""},
      {"", false, {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    const auto key = setup::RecordedKeyToDelete(c.entry);
    // Stops the test on a mismatch, because the lines below read through the optional.
    ASSERT_EQ(key.has_value(), c.deleted);
    if (!key) continue;
    EXPECT_EQ(key->root, c.root);
    EXPECT_EQ(key->path, c.path);
  }
}

TEST(RecordedEntries, TheSystemEntryMustLieInTheUninstallList) {
  const std::string list = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
  struct Case {
    std::string recorded;
    std::optional<std::string> key;
  };
  // The list's path is compared without regard to case, but the key comes back as it was spelled,
  // less its trailing backslashes. The bare list gives nothing, since deleting it would take the
  // entries of other programs too.
  const Case cases[] = {
      {list + "Viewer", list + "Viewer"},
      {"software\\microsoft\\windows\\currentversion\\uninstall\\Viewer 2\\",
       "software\\microsoft\\windows\\currentversion\\uninstall\\Viewer 2"},
      {list, std::nullopt},
      {list + "\\\\", std::nullopt},
      {"SOFTWARE", std::nullopt},
      {"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run\\Viewer", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.recorded);
    EXPECT_EQ(setup::UninstallEntryKey(c.recorded), c.key);
  }
}

TEST(RecordedEntries, AnAssociationNeedsAnExtensionAndItsComma) {
  struct Case {
    const char* entry;
    bool read;
    const char* extension;
    const char* previous;
  };
  // Only the first comma divides, so vwr,a,b has the earlier type a,b. An empty earlier type is
  // valid and means there was none, whereas a missing comma makes the entry unreadable. A
  // backslash in the extension is turned down, as it would lead to a subkey.
  const Case cases[] = {
      {"vwr,oldtype", true, "vwr", "oldtype"},
      {"vwr,", true, "vwr", ""},
      {"vwr,a,b", true, "vwr", "a,b"},
      {"vwr", false, "", ""},
      {",oldtype", false, "", ""},
      {"vwr\\shell,x", false, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    const auto relate = setup::ParseRecordedRelate(c.entry);
    ASSERT_EQ(relate.has_value(), c.read);
    if (!relate) continue;
    EXPECT_EQ(relate->extension, c.extension);
    EXPECT_EQ(relate->previous, c.previous);
  }
}

// The entry's command as the install writes it, its quiet form, and the unquoted forms of older
// or hand-made entries; a command that names no record gives none.
TEST(RecordedEntries, TheRecordAnUninstallCommandNames) {
  const struct {
    const char* command;
    std::optional<std::string> record;
  } cases[] = {
      {"\"C:\\WINDOWS\\UNKAEDE.EXE\" \"C:\\Program Files\\Viewer\\UNSETUP.INI\"",
       "C:\\Program Files\\Viewer\\UNSETUP.INI"},
      {"\"C:\\WINDOWS\\UNKAEDE.EXE\" \"C:\\Program Files\\Viewer\\UNSETUP.INI\" /S",
       "C:\\Program Files\\Viewer\\UNSETUP.INI"},
      {"  C:\\WINDOWS\\UNKAEDE.EXE   C:\\Program Files\\Viewer\\UNSETUP.INI /S",
       "C:\\Program Files\\Viewer\\UNSETUP.INI"},
      {"C:\\WINDOWS\\UNKAEDE.EXE C:\\APP\\UNSETUP.INI  ", "C:\\APP\\UNSETUP.INI"},
      {"\"C:\\WINDOWS\\UNKAEDE.EXE\" \"C:\\APP\\UNSETUP.INI", "C:\\APP\\UNSETUP.INI"},
      {"\"C:\\WINDOWS\\UNKAEDE.EXE\"", std::nullopt},
      {"\"C:\\WINDOWS\\UNKAEDE.EXE\" /S", std::nullopt},
      {"C:\\WINDOWS\\UNKAEDE.EXE", std::nullopt},
      {"\"C:\\WINDOWS\\UNKAEDE.EXE", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    EXPECT_EQ(setup::RecordOfUninstallCommand(c.command), c.record);
  }
}

// Only levels above the setup folder, whatever case and trailing backslash they were written
// with; never a drive's root, the setup folder itself, a folder beside it or below it.
TEST(RecordedEntries, OnlyLevelsAboveTheSetupFolderAreMadeParentsToRemove) {
  const std::vector<std::string> parents = {"C:\\KAEDE\\TOOLS\\",
                                            "c:\\kaede",
                                            "C:\\",
                                            "C:\\KAEDE\\TOOLS\\VIEWER\\",
                                            "C:\\KAEDE\\TOOLS\\VIEWER\\BIN\\",
                                            "C:\\KAE\\",
                                            "C:\\KAEDE\\TOOLS2\\",
                                            "D:\\KAEDE\\",
                                            ""};
  // The folders that remain keep their order and their spelling, so c:\kaede comes back in small
  // letters and without a backslash.
  EXPECT_EQ(setup::MadeParentsToRemove("C:\\KAEDE\\TOOLS\\VIEWER\\", parents),
            (std::vector<std::string>{"C:\\KAEDE\\TOOLS\\", "c:\\kaede"}));
  // The setup folder may come without its trailing backslash and must give the same result.
  EXPECT_EQ(setup::MadeParentsToRemove("C:\\KAEDE\\TOOLS\\VIEWER", parents),
            (std::vector<std::string>{"C:\\KAEDE\\TOOLS\\", "c:\\kaede"}));
  // With no setup folder there is nothing to be above, so no parent may be offered for removal.
  EXPECT_TRUE(setup::MadeParentsToRemove("", parents).empty());
}

}  // namespace
