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

TEST(SetupSlotList, TheRecordIsListedUnlessAFileOfItsNameIsThere) {
  const char* kRecord = "D:\\Apps\\Viewer\\UNSETUP.INI";
  const struct {
    const char* label;
    Slots before;
    bool stored;
  } cases[] = {
      {"empty list", {"", ""}, true},
      {"other files", {"D:\\Apps\\Viewer\\A.EXE", ""}, true},
      {"an earlier record", {"d:\\apps\\viewer\\unsetup.ini", ""}, false},
      {"a record elsewhere", {"C:\\Old\\UnSetup.Ini", ""}, false},
      {"a record with options", {"D:\\Apps\\Viewer\\UNSETUP.INI,/R", ""}, true},
      {"another name", {"D:\\Apps\\Viewer\\MYUNSETUP.INI", ""}, true},
      {"full", {"D:\\Apps\\Viewer\\A.EXE", "D:\\Apps\\Viewer\\B.EXE"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    SlotList list(c.before.size());
    for (const std::string& text : c.before) list.InsertUnique(text);
    Slots after = list.Slots();
    if (c.stored) *std::find(after.begin(), after.end(), "") = kRecord;
    EXPECT_EQ(list.InsertUnlessNamed(kRecord, "UNSETUP.INI"), c.stored);
    EXPECT_EQ(list.Slots(), after);
  }
}

}  // namespace
