// The five tables filled from the record: their order, their capacities, and what a tampered or
// cut record may put into them.

#include "setup/uninstall/uninstall_tables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "setup/uninstall/recorded_entries.h"

namespace {

using Slots = std::vector<std::string>;

// Hands the text of an uninstall record to the reader and checks the five tables that come back.
// Read supplies fixed Windows and system folders, which decide what counts as a shared component.
// Filled reduces a table to its used slots in slot order, and Numbered builds the long sections
// for the capacity checks. Each test reads its own record, so no state passes from one to the
// next.
setup::UninstallTables Read(const std::string& record) {
  return setup::ReadUninstallTables(setup::ScriptBytesReader(record), "C:\\WINDOWS\\",
                                    "C:\\WINDOWS\\SYSTEM\\");
}

// Empty slots are skipped, so a check sees the order and number of entries but not where a gap
// lay.
Slots Filled(const setup::SlotList& table) {
  Slots filled;
  for (const std::string& slot : table.Slots()) {
    if (!slot.empty()) filled.push_back(slot);
  }
  return filled;
}

// The number goes into the value as well as the key, because equal values would count as
// duplicates: a count of 2 with "C:\\APP\\F" gives File1=C:\APP\F1 and File2=C:\APP\F2.
std::string Numbered(const char* section, const char* keyWord, int count, const char* value) {
  std::string text = std::string("[") + section + "]\r\n";
  for (int n = 1; n <= count; ++n) {
    text += keyWord + std::to_string(n) + "=" + value + std::to_string(n) + "\r\n";
  }
  return text;
}

TEST(UninstallTables, FoldersAndKeysAreUndoneLastRecordedFirst) {
  const setup::UninstallTables tables = Read(
      "[DeleteFolder]\r\nFolder1=C:\\APP\\SUB\\\r\nFolder2=C:\\APP\\SUB\\DEEP\\\r\n"
      "[DeleteFile]\r\nFile1=C:\\APP\\A.TXT\r\nFile2=C:\\APP\\B.TXT,/L/C\r\n"
      "[DeleteShortCut]\r\nFile1=C:\\S\\1.lnk\r\nFile2=C:\\S\\2.lnk\r\n"
      "[DeleteRegistry]\r\nKey1=(Cuser)Software\\A\r\nKey3=(Cuser)Software\\A\\B\r\n"
      "[RestoreRelate]\r\nKey1=vwr,old\r\nKey2=vw2,\r\n");
  // Folder2 lies inside Folder1 and has to go first, since a folder can be removed only once it is
  // empty.
  EXPECT_EQ(Filled(tables.folders), (Slots{"C:\\APP\\SUB\\DEEP\\", "C:\\APP\\SUB\\"}));
  // Files keep the order of the record, and of ",/L/C" only the first flag stays in the slot.
  EXPECT_EQ(Filled(tables.files), (Slots{"C:\\APP\\A.TXT", "C:\\APP\\B.TXT,/L"}));
  EXPECT_EQ(Filled(tables.shortcuts), (Slots{"C:\\S\\1.lnk", "C:\\S\\2.lnk"}));
  // Key2 is missing from the record, yet Key3 is still read: a gap in the numbers does not end the
  // section.
  EXPECT_EQ(Filled(tables.registry), (Slots{"(Cuser)Software\\A\\B", "(Cuser)Software\\A"}));
  EXPECT_EQ(Filled(tables.relates), (Slots{"vw2,", "vwr,old"}));
}

TEST(UninstallTables, EveryFileSlotTheRecordCanHoldIsRead) {
  const setup::UninstallTables tables = Read(Numbered("DeleteFile", "File", 101, "C:\\APP\\F"));
  const Slots files = Filled(tables.files);
  // ASSERT ends the test here on a wrong count, so back() is not called on an empty list.
  ASSERT_EQ(files.size(), 101u);
  EXPECT_EQ(files.back(), "C:\\APP\\F101");
}

TEST(UninstallTables, SharedComponentsWithoutFlagsStayOutOfTheFileTable) {
  const setup::UninstallTables tables = Read(
      "[DeleteFile]\r\nFile1=C:\\WINDOWS\\SYSTEM\\A.DLL\r\nFile2=C:\\WINDOWS\\B.OCX,/R\r\n"
      "File3=C:\\WINDOWS\\SYSTEM\\C.DLL,/F\r\nFile4=C:\\WINDOWS\\SYSTEM\\D.DLL,/C\r\n"
      "File5=C:\\APP\\E.DLL\r\nFile6=,/F\r\n");
  // A.DLL has no flag, and the /R of B.OCX does not keep it either, whereas /F and /C do. E.DLL
  // lies outside both Windows folders and needs no flag. File6 has a flag but no path.
  EXPECT_EQ(Filled(tables.files), (Slots{"C:\\WINDOWS\\SYSTEM\\C.DLL,/F",
                                         "C:\\WINDOWS\\SYSTEM\\D.DLL,/C", "C:\\APP\\E.DLL"}));
}

TEST(UninstallTables, TheFirstRecordedTypeOfAnExtensionIsTheOneGivenBack) {
  // Key1 holds what the extension had before any install; a later entry for it can only be
  // ours or a type that replaced it.
  const setup::UninstallTables tables = Read(
      "[RestoreRelate]\r\nKey1=vwr,oldtype\r\nKey2=VWR,vwr_auto_file\r\nKey3=txt\r\n"
      "Key4=,x\r\nKey5=vw2,\r\n");
  // VWR matches vwr regardless of case, so Key2 is dropped. Key3 has no comma and Key4 no
  // extension. An empty old type, as in Key5, is still an entry.
  EXPECT_EQ(Filled(tables.relates), (Slots{"vw2,", "vwr,oldtype"}));
}

TEST(UninstallTables, ATamperedRecordFillsNoMoreThanTheRulesAllow) {
  const std::string twoHundred = Numbered("DeleteFolder", "Folder", 200, "C:\\APP\\D") +
                                 Numbered("DeleteFile", "File", 200, "C:\\APP\\F") +
                                 Numbered("DeleteShortCut", "File", 200, "C:\\S\\L") +
                                 Numbered("DeleteRegistry", "Key", 200, "(Cuser)K") +
                                 Numbered("RestoreRelate", "Key", 200, "t,e");
  // Each a different extension, so that only the capacity limits them.
  std::string relates = "[RestoreRelate]\r\n";
  for (int n = 1; n <= 200; ++n)
    relates += "Key" + std::to_string(n) + "=e" + std::to_string(n) + ",\r\n";
  struct Case {
    const char* title;
    std::string record;
    // Expected numbers of used slots, in the order in which the rows below give them.
    std::size_t folders, files, shortcuts, registry, relates;
  };
  // With 200 entries each, the relates read "t,e1", "t,e2" and so on: all have the extension t, so
  // one remains. The next row uses e1, e2 and so on and reaches the capacity of 5.
  const Case cases[] = {
      {"no sections", "", 0, 0, 0, 0, 0},
      {"cut in the middle of a line", "[DeleteFile]\r\nFile1=C:\\A.TXT\r\nFil", 0, 1, 0, 0, 0},
      {"200 entries each: the capacities and the numbers read", twoHundred, 20, 101, 20, 20, 1},
      {"200 extensions", relates, 0, 0, 0, 0, 5},
      {"empty values and duplicates of another case",
       "[DeleteFolder]\r\nFolder1=\r\nFolder2=c:\\app\\\r\nFolder3=C:\\APP\\\r\n"
       "[DeleteRegistry]\r\nKey1=(Cuser)Software\\A\r\nKey2=(cuser)software\\a\r\n"
       "Key3=(Class)\r\nKey4=(local)Software\r\n",
       1, 0, 0, 2, 0},
      {"bytes that are no Shift-JIS",
       std::string("[DeleteFile]\r\nFile1=C:\\\x81\xff\x80\\A.TXT\r\n[DeleteShortCut]\r\nFile1="
                   "\xfd\xfe\r\n"),
       0, 1, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    const setup::UninstallTables tables = Read(c.record);
    EXPECT_EQ(Filled(tables.folders).size(), c.folders);
    EXPECT_EQ(Filled(tables.files).size(), c.files);
    EXPECT_EQ(Filled(tables.shortcuts).size(), c.shortcuts);
    EXPECT_EQ(Filled(tables.registry).size(), c.registry);
    EXPECT_EQ(Filled(tables.relates).size(), c.relates);
    // A right count could still hide a wrong key, so each key that got into the table must also be
    // one RecordedKeyToDelete accepts.
    for (const std::string& key : Filled(tables.registry)) {
      EXPECT_TRUE(setup::RecordedKeyToDelete(key).has_value()) << key;
    }
  }
}

}  // namespace
