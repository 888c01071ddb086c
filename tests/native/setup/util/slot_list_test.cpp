// The fixed-size lists of what the uninstall run is to undo, and their three insert rules.

#include "setup/util/slot_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using setup::SlotList;
using Slots = std::vector<std::string>;

TEST(SetupSlotList, InsertUniqueStoresEachTextOnceRegardlessOfCase) {
  SlotList list(3);
  const struct {
    const char* text;
    bool stored;
    Slots after;
  } steps[] = {
      {"C:\\App\\", true, {"C:\\App\\", "", ""}},
      {"c:\\app\\", false, {"C:\\App\\", "", ""}},
      {"", false, {"C:\\App\\", "", ""}},
      {"C:\\App\\Bin\\", true, {"C:\\App\\", "C:\\App\\Bin\\", ""}},
      {"C:\\APP\\BIN\\", false, {"C:\\App\\", "C:\\App\\Bin\\", ""}},
      {"データ", true, {"C:\\App\\", "C:\\App\\Bin\\", "データ"}},
      {"C:\\Other\\", false, {"C:\\App\\", "C:\\App\\Bin\\", "データ"}},  // full: dropped
      {"", false, {"C:\\App\\", "C:\\App\\Bin\\", "データ"}},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.text);
    EXPECT_EQ(list.InsertUnique(step.text), step.stored);
    EXPECT_EQ(list.Slots(), step.after);
  }
}

TEST(SetupSlotList, AFileKeepsItsSlotAndTakesItsCurrentOptions) {
  SlotList list(3);
  const struct {
    const char* destination;
    const char* options;
    bool stored;
    Slots after;
  } steps[] = {
      {"C:\\A\\X.EXE", ",/R", true, {"C:\\A\\X.EXE,/R", "", ""}},
      {"c:\\a\\x.exe", "", true, {"c:\\a\\x.exe", "", ""}},
      {"C:\\A\\Y.DLL", ",/C/R", true, {"c:\\a\\x.exe", "C:\\A\\Y.DLL,/C/R", ""}},
      {"C:\\A\\Y", ",/L", true, {"c:\\a\\x.exe", "C:\\A\\Y.DLL,/C/R", "C:\\A\\Y,/L"}},
      // Full: a new file is dropped, a file already listed still takes its slot.
      {"C:\\A\\Z.TXT", "", false, {"c:\\a\\x.exe", "C:\\A\\Y.DLL,/C/R", "C:\\A\\Y,/L"}},
      {"C:\\A\\Y.DLL", ",/F", true, {"c:\\a\\x.exe", "C:\\A\\Y.DLL,/F", "C:\\A\\Y,/L"}},
      {"", ",/R", false, {"c:\\a\\x.exe", "C:\\A\\Y.DLL,/F", "C:\\A\\Y,/L"}},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(testing::Message() << step.destination << step.options);
    EXPECT_EQ(list.PutFile(step.destination, step.options), step.stored);
    EXPECT_EQ(list.Slots(), step.after);
  }
}

// The record's own entry is found by its full path: a record of another folder is another file,
// which the uninstall of this one must not take for its own.
TEST(SetupSlotList, TheRecordTakesTheSlotOfItsOwnPathOnly) {
  const char* kRecord = "D:\\Apps\\Viewer\\UNSETUP.INI";
  const struct {
    const char* label;
    Slots before;
    bool stored;
    Slots after;
  } cases[] = {
      {"empty list", {"", ""}, true, {kRecord, ""}},
      {"an earlier record", {"d:\\apps\\viewer\\unsetup.ini", ""}, true, {kRecord, ""}},
      {"a record elsewhere", {"C:\\Old\\UNSETUP.INI", ""}, true, {"C:\\Old\\UNSETUP.INI", kRecord}},
      {"full", {"D:\\A.EXE", "D:\\B.EXE"}, false, {"D:\\A.EXE", "D:\\B.EXE"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    SlotList list(c.before.size());
    for (const std::string& text : c.before) list.InsertUnique(text);
    EXPECT_EQ(list.PutFile(kRecord, ""), c.stored);
    EXPECT_EQ(list.Slots(), c.after);
  }
}

// A comma in a folder's name is part of the path: the options begin after the last backslash.
TEST(SetupSlotList, AFolderWithACommaKeepsItsFilesApart) {
  SlotList list(3);
  EXPECT_TRUE(list.PutFile("D:\\Tools,2\\A.EXE", ",/R"));
  EXPECT_TRUE(list.PutFile("D:\\Tools,2\\B.EXE", ""));
  EXPECT_TRUE(list.PutFile("d:\\tools,2\\a.exe", ",/F"));
  EXPECT_EQ(list.Slots(), (Slots{"d:\\tools,2\\a.exe,/F", "D:\\Tools,2\\B.EXE", ""}));
  EXPECT_EQ(setup::FileEntryPath("D:\\Tools,2\\A.EXE,/R/C"), "D:\\Tools,2\\A.EXE");
  EXPECT_EQ(setup::FileEntryOptions("D:\\Tools,2\\A.EXE,/R/C"), ",/R/C");
  EXPECT_EQ(setup::FileEntryOptions("D:\\Tools,2\\A.EXE"), "");
}

}  // namespace
