// The install plan: numbered keys, leading keys and the tables.

#include "setup/install/script/install_plan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/native/setup/install/script/script_values.h"

namespace {

using namespace setup;
using script_test::AllTicked;
using script_test::SampleFolders;
using script_test::ScriptValues;

// Each section has its own highest number: 20 for folders, shortcuts, registry entries and keys to
// delete, 99 for files, 5 for relations. The script holds a key at each limit and one just past
// it, so raising or lowering a limit fails here.
TEST(SetupScriptPlan, NumbersAreReadInOrderWithoutGapsAndNeverBeyondTheirRange) {
  const ScriptValues script(
      "[MakeFolder]\nFolder20=(App)LAST\nFolder21=(App)OUT\nFolder01=(App)ZERO\n"
      "Folder2=(App)\\DATA\\\nFolder1=(App)\\BIN\n"
      "[CopyFile]\nFile5=(App)\\B.TXT\nFile2=(App)\\A.TXT\nFile99=(App)\\Z.TXT\n"
      "File100=(App)\\OUT.TXT\n"
      "[ShortCut]\nMake20=(App)A.EXE\nMake21=(App)B.EXE\n"
      "[Registry]\nKey20=K\nName20=N\nKey21=K\nName21=N\n"
      "[Relate]\nName5=e5\nFile5=(App)E.EXE\nName6=e6\nFile6=(App)E.EXE\n"
      "[DeleteRegistry]\nKey20=(Local)SOFTWARE\\X\nKey21=(Local)SOFTWARE\\Y\n");
  const InstallPlan plan = ReadInstallPlan(script.Reader(), "D:\\SRC\\", AllTicked());
  // Folder1 and Folder2 come first although the script writes them after Folder20: the number
  // decides, not the line. Folder01 is not another spelling of Folder1 and is passed over.
  const std::vector<std::string> folders = {"(App)\\BIN\\", "(App)\\DATA\\", "(App)LAST\\"};
  EXPECT_EQ(plan.folders, folders);
  // The numbers 2, 5 and 99 give three entries in a row, so a gap neither ends the reading nor
  // leaves an empty entry.
  ASSERT_EQ(plan.files.size(), 3u);
  EXPECT_EQ(plan.files[0].destination, "(App)\\A.TXT");
  EXPECT_EQ(plan.files[1].destination, "(App)\\B.TXT");
  EXPECT_EQ(plan.files[2].destination, "(App)\\Z.TXT");
  ASSERT_EQ(plan.shortcuts.size(), 1u);
  EXPECT_EQ(plan.shortcuts[0].target, "(App)A.EXE");
  EXPECT_EQ(plan.registry.size(), 1u);
  EXPECT_EQ(plan.relates.size(), 1u);
  EXPECT_EQ(plan.deleteKeys, std::vector<std::string>{"(Local)SOFTWARE\\X"});
}

// Which keys make an entry differs by section: Make alone for a shortcut, Key and Name for a
// registry entry, Name and File for a relation. Other keys of a number without these are ignored.
TEST(SetupScriptPlan, EachGroupExistsOnlyWithItsLeadingKey) {
  const ScriptValues script(
      "[ShortCut]\nName1=(Dsk)Orphan\nMake2=(App)VIEWER.EXE\nMake3=(App)B.EXE\nName3=\n"
      "[Registry]\nKey1=K1\nName1=N1\nValue1=(Dwd)1\nKey2=K2\nName2=N2\nName3=N3\nValue3=V3\n"
      "Key4=K4\nName4=N4\nValue4=(Str)x\n"
      "[Relate]\nName1=vwr\nFile1=(App)VIEWER.EXE\nName2=abc\nFile3=(App)C.EXE\n"
      "Name4=doc,Document\nFile4=(App)D.EXE,2\n");
  // The numbers are an optional output, left out by the other calls here. Each of its lists runs
  // parallel to the plan's list of the same name, so an index in one fits the other.
  PlanNumbers numbers;
  const InstallPlan plan = ReadInstallPlan(script.Reader(), "D:\\SRC\\", AllTicked(), &numbers);

  // Each entry knows the key it came from, dropped numbers leaving no trace.
  EXPECT_EQ(numbers.shortcuts, (std::vector<int>{2, 3}));
  // The third registry entry, at index 2, came from Key4, so an index plus one can't stand in for
  // the key's number.
  EXPECT_EQ(numbers.registry, (std::vector<int>{1, 2, 4}));
  EXPECT_EQ(numbers.relates, (std::vector<int>{1, 4}));
  EXPECT_TRUE(numbers.files.empty());

  // A Name without Make is no shortcut; a missing or empty Name is "Default".
  ASSERT_EQ(plan.shortcuts.size(), 2u);
  EXPECT_EQ(plan.shortcuts[0].target, "(App)VIEWER.EXE");
  EXPECT_EQ(plan.shortcuts[0].name, "Default");
  EXPECT_EQ(plan.shortcuts[1].name, "Default");

  // Key3 is missing (its Name and Value do not make an entry); the fourth key is the third entry.
  ASSERT_EQ(plan.registry.size(), 3u);
  // The plan keeps the value as written, type tag included; taking it apart is left to a later
  // step.
  EXPECT_EQ(plan.registry[0].value, "(Dwd)1");
  EXPECT_EQ(plan.registry[1].key, "K2");
  EXPECT_EQ(plan.registry[1].value, "");  // a missing Value is empty
  EXPECT_EQ(plan.registry[2].key, "K4");
  EXPECT_EQ(plan.registry[2].valueName, "N4");

  // Name2 has no File and is dropped; File3 has no Name.
  ASSERT_EQ(plan.relates.size(), 2u);
  EXPECT_EQ(plan.relates[0].name, "vwr");
  // The comma and what follows it stay in both fields of a relation, here ",Document" and ",2".
  EXPECT_EQ(plan.relates[1].name, "doc,Document");
  EXPECT_EQ(plan.relates[1].file, "(App)D.EXE,2");
}

// Key2 has a Value but no Name and is dropped, while Key1, Key3 and Key4 stay without any Value:
// the name is required, the value is not.
TEST(SetupScriptPlan, RegistryEntriesWithoutAValueNameAreDropped) {
  const ScriptValues script(
      "[Registry]\nKey1=K1\nName1=N1\nKey2=K2\nValue2=(Str)x\nKey3=K3\nName3=N3\nKey4=K4\n"
      "Name4=N4\n");
  const std::vector<RegistryEntry> registry = ReadPlanRegistry(script.Reader());
  ASSERT_EQ(registry.size(), 3u);
  EXPECT_EQ(registry[0].key, "K1");
  EXPECT_EQ(registry[1].key, "K3");
  EXPECT_EQ(registry[2].key, "K4");
}

// A folder gains a backslash only where it lacks one, so "(App)\LOG\" does not end in two. Keys to
// delete are not trimmed at either end, and the missing Key2 does not hide Key3.
TEST(SetupScriptPlan, FoldersGetATrailingBackslashAndDeleteKeysStayAsWritten) {
  const ScriptValues script(
      "[MakeFolder]\nFolder1=(App)DATA\nFolder2=(App)\\LOG\\\n"
      "[DeleteRegistry]\nKey1=(Local)\\SOFTWARE\\Vendor\\\nKey3=SOFTWARE\\(App)\n");
  const std::vector<std::string> folders = {"(App)DATA\\", "(App)\\LOG\\"};
  EXPECT_EQ(ReadPlanFolders(script.Reader()), folders);
  const std::vector<std::string> keys = {"(Local)\\SOFTWARE\\Vendor\\", "SOFTWARE\\(App)"};
  EXPECT_EQ(ReadPlanDeleteKeys(script.Reader()), keys);
}

}  // namespace
