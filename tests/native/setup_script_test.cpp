// The setup script taken apart: start values, the install plan, file, shortcut, registry,
// association and program entries, the integer rule and the path macros.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "setup/install/execute_file.h"
#include "setup/install/file_entry.h"
#include "setup/install/install_plan.h"
#include "setup/install/registry_entry.h"
#include "setup/install/relate_entry.h"
#include "setup/install/run_macros.h"
#include "setup/install/script_integer.h"
#include "setup/install/shortcut_boxes.h"
#include "setup/install/shortcut_entry.h"
#include "setup/install/start_values.h"
#include "tests/native/script_values.h"

namespace {

using namespace setup;
using script_test::ScriptValues;

MacroFolders SampleFolders() {
  MacroFolders folders;
  folders.target = "D:\\Apps\\Viewer\\";
  folders.program_files = "C:\\Program Files";
  folders.windows = "C:\\WINDOWS";
  folders.system = "C:\\WINDOWS\\SYSTEM";
  folders.temp = "C:\\TEMP\\";
  return folders;
}

ShortcutBoxes AllTicked() { return {true, true, true, true}; }

// --- reading through the settings-file reader -------------------------------------------------

TEST(SetupScriptReader, BindsASettingsFileReaderToTheScriptWithAnEmptyDefault) {
  struct Call {
    std::string section, key, def, file;
  };
  std::vector<Call> calls;
  auto read_ini = [&calls](const std::string& section, const std::string& key,
                           const std::string& def, const std::string& file) {
    calls.push_back({section, key, def, file});
    return std::string(key == "Setup" ? "Viewer" : "");
  };
  const ScriptReader read = BindIniReader(read_ini, "C:\\TEMP\\SETUP.INI");
  const StartValues values = ReadStartValues(read);
  EXPECT_EQ(values.setup_title, "Viewer");
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front().section, "Title");
  EXPECT_EQ(calls.front().key, "Setup");
  for (const Call& call : calls) {
    EXPECT_EQ(call.def, "");
    EXPECT_EQ(call.file, "C:\\TEMP\\SETUP.INI");
  }
}

// --- start values -----------------------------------------------------------------------------

TEST(SetupScriptStart, AnEmptyScriptGivesTheDefaults) {
  const ScriptValues script("");
  const StartValues values = ReadStartValues(script.Reader());
  EXPECT_EQ(values.setup_title, "Kaede Installer");
  EXPECT_EQ(values.unsetup_title, "Kaede Installer");
  EXPECT_EQ(values.setup_speed, 400);
  EXPECT_TRUE(values.options_enabled);
  EXPECT_EQ(values.program_id, "");
  EXPECT_EQ(values.default_folder, "(Prg)\\");
  for (const std::string& line : values.top_message) EXPECT_EQ(line, "");
  EXPECT_EQ(values.readme_file, "");
  EXPECT_FALSE(values.offered_boxes.desktop || values.offered_boxes.start_menu ||
               values.offered_boxes.start_up || values.offered_boxes.send_to);
  EXPECT_EQ(ReadUninstallEntryName(script.Reader(), values.unsetup_title), "Kaede Installer");
}

TEST(SetupScriptStart, TitlesFallBackOnTheTitleBeforeThem) {
  const ScriptValues only_setup("[Title]\nSetup=Viewer 1.0\nUnSetup=\n");
  const StartValues values = ReadStartValues(only_setup.Reader());
  EXPECT_EQ(values.unsetup_title, "Viewer 1.0");  // an empty value counts as missing
  EXPECT_EQ(ReadUninstallEntryName(only_setup.Reader(), values.unsetup_title), "Viewer 1.0");

  const ScriptValues all("[Title]\nSetup=A\nUnSetup=B\nUnSetupKey=C\n");
  const StartValues all_values = ReadStartValues(all.Reader());
  EXPECT_EQ(all_values.unsetup_title, "B");
  EXPECT_EQ(ReadUninstallEntryName(all.Reader(), all_values.unsetup_title), "C");
}

TEST(SetupScriptStart, SetupSpeedIsAnIntegerOfAtLeastOne) {
  const struct {
    const char* value;
    int speed;
  } cases[] = {
      {"250", 250}, {"1", 1}, {"0", 1}, {"-5", 1}, {"abc", 1}, {"$10", 16}, {"", 400}, {"  30", 30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    const ScriptValues script(std::string("[Extend]\nSetupSpeed=") + c.value);
    EXPECT_EQ(ReadStartValues(script.Reader()).setup_speed, c.speed);
  }
}

TEST(SetupScriptStart, OnlyExactlyFalseDisablesTheOptions) {
  const struct {
    const char* value;
    bool enabled;
  } cases[] = {{"False", false}, {"false", true}, {"FALSE", true}, {"No", true}, {"", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    const ScriptValues script(std::string("[Extend]\nEnabled=") + c.value);
    EXPECT_EQ(ReadStartValues(script.Reader()).options_enabled, c.enabled);
  }
}

TEST(SetupScriptStart, ShortcutBoxesAreOfferedForEveryTagInAnyName) {
  const ScriptValues script(
      "[ShortCut]\n"
      "Name1=Viewer,(Sta)\n"   // the tag counts anywhere in the value
      "Name3=(Sup)Viewer\n"    // without Make3: start-up looks at names only
      "Name21=(Dsk)Viewer\n"   // beyond the range
      "Name4=(sen)Viewer\n");  // case-sensitive
  const ShortcutBoxes offered = ReadStartValues(script.Reader()).offered_boxes;
  EXPECT_FALSE(offered.desktop);
  EXPECT_TRUE(offered.start_menu);
  EXPECT_TRUE(offered.start_up);
  EXPECT_FALSE(offered.send_to);
}

TEST(SetupScriptStart, TopMessageHasFiveLinesAndNoSixth) {
  const ScriptValues script(
      "[TopMessage]\nMessage1=Welcome\nMessage3=Third\nMessage5=Fifth\nMessage6=Sixth\n");
  const StartValues values = ReadStartValues(script.Reader());
  const std::array<std::string, kTopMessageLines> expected = {"Welcome", "", "Third", "", "Fifth"};
  EXPECT_EQ(values.top_message, expected);
}

// --- numbered keys and the plan -----------------------------------------------------------------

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
  const std::vector<std::string> folders = {"(App)\\BIN\\", "(App)\\DATA\\", "(App)LAST\\"};
  EXPECT_EQ(plan.folders, folders);
  ASSERT_EQ(plan.files.size(), 3u);
  EXPECT_EQ(plan.files[0].destination, "(App)\\A.TXT");
  EXPECT_EQ(plan.files[1].destination, "(App)\\B.TXT");
  EXPECT_EQ(plan.files[2].destination, "(App)\\Z.TXT");
  ASSERT_EQ(plan.shortcuts.size(), 1u);
  EXPECT_EQ(plan.shortcuts[0].target, "(App)A.EXE");
  EXPECT_EQ(plan.registry.size(), 1u);
  EXPECT_EQ(plan.relates.size(), 1u);
  EXPECT_EQ(plan.delete_keys, std::vector<std::string>{"(Local)SOFTWARE\\X"});
}

TEST(SetupScriptPlan, EachGroupExistsOnlyWithItsLeadingKey) {
  const ScriptValues script(
      "[ShortCut]\nName1=(Dsk)Orphan\nMake2=(App)VIEWER.EXE\nMake3=(App)B.EXE\nName3=\n"
      "[Registry]\nKey1=K1\nName1=N1\nValue1=(Dwd)1\nKey2=K2\nName2=N2\nName3=N3\nValue3=V3\n"
      "Key4=K4\nName4=N4\nValue4=(Str)x\n"
      "[Relate]\nName1=vwr\nFile1=(App)VIEWER.EXE\nName2=abc\nFile3=(App)C.EXE\n"
      "Name4=doc,Document\nFile4=(App)D.EXE,2\n");
  const InstallPlan plan = ReadInstallPlan(script.Reader(), "D:\\SRC\\", AllTicked());

  // A Name without Make is no shortcut; a missing or empty Name is "Default".
  ASSERT_EQ(plan.shortcuts.size(), 2u);
  EXPECT_EQ(plan.shortcuts[0].target, "(App)VIEWER.EXE");
  EXPECT_EQ(plan.shortcuts[0].name, "Default");
  EXPECT_EQ(plan.shortcuts[1].name, "Default");

  // Key3 is missing (its Name and Value do not make an entry); the fourth key is the third entry.
  ASSERT_EQ(plan.registry.size(), 3u);
  EXPECT_EQ(plan.registry[0].value, "(Dwd)1");
  EXPECT_EQ(plan.registry[1].key, "K2");
  EXPECT_EQ(plan.registry[1].value, "");  // a missing Value is empty
  EXPECT_EQ(plan.registry[2].key, "K4");
  EXPECT_EQ(plan.registry[2].value_name, "N4");

  // Name2 has no File and is dropped; File3 has no Name.
  ASSERT_EQ(plan.relates.size(), 2u);
  EXPECT_EQ(plan.relates[0].name, "vwr");
  EXPECT_EQ(plan.relates[1].name, "doc,Document");
  EXPECT_EQ(plan.relates[1].file, "(App)D.EXE,2");
}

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

TEST(SetupScriptPlan, AShortcutIsDroppedWhenTheBoxOfItsFirstTagIsCleared) {
  const ScriptValues script(
      "[ShortCut]\n"
      "Make1=(App)A.EXE\nName1=(Dsk)A\n"
      "Make2=(App)B.EXE\nName2=(Sup)B\n"
      "Make3=(App)C.EXE\nName3=(Sta)(Dsk)C\n"  // governed by the desktop box
      "Make4=(App)D.EXE\nName4=D\n"            // no tag: always made
      "Make5=(App)E.EXE\nName5=(Sta)E,(App)\n");
  ShortcutBoxes ticked;
  ticked.desktop = true;
  const std::vector<ShortcutEntry> shortcuts = ReadPlanShortcuts(script.Reader(), ticked);
  ASSERT_EQ(shortcuts.size(), 3u);
  EXPECT_EQ(shortcuts[0].name, "(Dsk)A");
  EXPECT_EQ(shortcuts[1].name, "(Sta)(Dsk)C");
  EXPECT_EQ(shortcuts[2].name, "D");
}

TEST(SetupScriptPlan, GoverningBoxIsTheFirstTagInTheFixedOrder) {
  const struct {
    const char* name;
    std::optional<ShortcutBox> box;
  } cases[] = {
      {"(Dsk)A", ShortcutBox::kDesktop},
      {"(Sta)(Dsk)A", ShortcutBox::kDesktop},
      {"(Sup)A,(Sta)", ShortcutBox::kStartMenu},
      {"A(Sen)", ShortcutBox::kSendTo},
      {"(Sup)A", ShortcutBox::kStartUp},
      {"A", std::nullopt},
      {"(dsk)A", std::nullopt},
      {"Default", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(GoverningBox(c.name), c.box);
  }
}

TEST(SetupScriptPlan, FoldersGetATrailingBackslashAndDeleteKeysStayAsWritten) {
  const ScriptValues script(
      "[MakeFolder]\nFolder1=(App)DATA\nFolder2=(App)\\LOG\\\n"
      "[DeleteRegistry]\nKey1=(Local)\\SOFTWARE\\Vendor\\\nKey3=SOFTWARE\\(App)\n");
  const std::vector<std::string> folders = {"(App)DATA\\", "(App)\\LOG\\"};
  EXPECT_EQ(ReadPlanFolders(script.Reader()), folders);
  const std::vector<std::string> keys = {"(Local)\\SOFTWARE\\Vendor\\", "SOFTWARE\\(App)"};
  EXPECT_EQ(ReadPlanDeleteKeys(script.Reader()), keys);
}

// --- [CopyFile] -------------------------------------------------------------------------------

TEST(SetupScriptFiles, ValuesAreTakenApartInOrder) {
  const struct {
    const char* value;
    bool disk_change;
    bool compressed;
    const char* source;
    const char* destination;
    const char* options;
  } cases[] = {
      {"(App)\\VIEWER.EX_", false, true, "D:\\SRC\\VIEWER.EX_", "(App)\\AUTO.EXT", ""},
      {"(App)\\VIEWER.EX_|VIEWER.EXE", false, true, "D:\\SRC\\VIEWER.EX_", "(App)\\VIEWER.EXE", ""},
      {"(App)\\README.TXT", false, false, "D:\\SRC\\README.TXT", "(App)\\README.TXT", ""},
      // Never from a subfolder of the source.
      {"(App)\\SUB\\DATA.DAT,/L", false, false, "D:\\SRC\\DATA.DAT", "(App)\\SUB\\DATA.DAT", ",/L"},
      {"(Dch)(App)\\BIN\\VIEWER.EX_|VIEWER.EXE,/R", true, true, "D:\\SRC\\VIEWER.EX_",
       "(App)\\BIN\\VIEWER.EXE", ",/R"},
      // The marker is case-sensitive: otherwise it stays part of the path.
      {"(dch)(App)\\A.TXT", false, false, "D:\\SRC\\A.TXT", "(dch)(App)\\A.TXT", ""},
      {"(App)\\A.TXT(Dch)", false, false, "D:\\SRC\\A.TXT(Dch)", "(App)\\A.TXT(Dch)", ""},
      // The options are cut off first, further commas and bars included.
      {"(App)\\A.TX_|B.TXT,/C/R,x|y", false, true, "D:\\SRC\\A.TX_", "(App)\\B.TXT", ",/C/R,x|y"},
      {"(App)\\A.TXT,", false, false, "D:\\SRC\\A.TXT", "(App)\\A.TXT", ","},
      // AUTO.EXT as the installed name of a file that is not compressed is an ordinary name.
      {"(App)\\A.TXT|AUTO.EXT", false, false, "D:\\SRC\\A.TXT", "(App)\\AUTO.EXT", ""},
      {"(Win)\\SYSTEM\\X.DL_|X.DLL,/F", false, true, "D:\\SRC\\X.DL_", "(Win)\\SYSTEM\\X.DLL",
       ",/F"},
      // The source name starts after the last backslash or colon.
      {"A:B.TXT", false, false, "D:\\SRC\\B.TXT", "A:B.TXT", ""},
      {"(App)\\DIR\\", false, false, "D:\\SRC\\", "(App)\\DIR\\", ""},
      {"(App)\\データ\\読んで.TX_", false, true, "D:\\SRC\\読んで.TX_", "(App)\\データ\\AUTO.EXT",
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    for (const char* source_folder : {"D:\\SRC\\", "D:\\SRC"}) {
      const FileEntry entry = ParseFileEntry(c.value, source_folder);
      EXPECT_EQ(entry.disk_change, c.disk_change);
      EXPECT_EQ(entry.compressed, c.compressed);
      EXPECT_EQ(entry.source, c.source);
      EXPECT_EQ(entry.destination, c.destination);
      EXPECT_EQ(entry.options, c.options);
    }
  }
}

TEST(SetupScriptFiles, RegistrationAnywhereAndRemovalFlagsOnlyFirst) {
  const struct {
    const char* options;
    bool registers;
    const char* removal;
  } cases[] = {
      {"", false, ""},        {",/R", true, ",/R"},  {",/r", false, ",/r"}, {",/C/R", true, ",/C"},
      {",/R/C", true, ",/R"}, {",/L", false, ",/L"}, {",", false, ","},     {", /F", false, ", /"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options);
    EXPECT_EQ(RegistersComponent(c.options), c.registers);
    EXPECT_EQ(RemovalFlags(c.options), c.removal);
  }
}

// --- integers ---------------------------------------------------------------------------------

TEST(SetupScriptIntegers, DecimalOrHexadecimalAndZeroForAnythingElse) {
  const struct {
    const char* text;
    std::int32_t number;
  } cases[] = {
      {"0", 0},
      {"400", 400},
      {"   12", 12},
      {"-1", -1},
      {"+7", 7},
      {" -5", -5},
      {"$10", 16},
      {"$ff", 255},
      {"-$10", -16},
      {"$0000000FF", 255},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"$7FFFFFFF", 2147483647},
      {"$FFFFFFFF", -1},  // stored as the double word FFFFFFFF
      {"$80000000", -2147483647 - 1},
      // Too large for 32 bits: no integer.
      {"2147483648", 0},
      {"-2147483649", 0},
      {"4294967295", 0},
      {"$100000000", 0},
      {"99999999999999999999999999", 0},
      // No integer.
      {"", 0},
      {"abc", 0},
      {"12abc", 0},
      {"1 ", 0},
      {"$", 0},
      {"-", 0},
      {"- 5", 0},
      {"$-1", 0},
      {"0x10", 0},
      {"1.5", 0},
      {"\t5", 0},
      {"１２", 0},  // full-width digits
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseScriptInteger(c.text), c.number);
  }
}

// --- [Registry] -------------------------------------------------------------------------------

TEST(SetupScriptRegistry, KeysHaveARootTagOfSevenCharactersOrTheCurrentUser) {
  const struct {
    const char* key;
    RegistryRoot root;
    const char* path;
  } cases[] = {
      {"(Local)SOFTWARE\\Vendor\\Viewer", RegistryRoot::kLocalMachine, "SOFTWARE\\Vendor\\Viewer"},
      {"(Local)\\SOFTWARE\\Vendor\\", RegistryRoot::kLocalMachine, "SOFTWARE\\Vendor"},
      {"(Class)vwr_auto_file", RegistryRoot::kClassesRoot, "vwr_auto_file"},
      {"(Users).DEFAULT\\X", RegistryRoot::kUsers, ".DEFAULT\\X"},
      {"(Cuser)SOFTWARE", RegistryRoot::kCurrentUser, "SOFTWARE"},
      {"SOFTWARE\\Vendor", RegistryRoot::kCurrentUser, "SOFTWARE\\Vendor"},
      {"(Xyz12)SOFTWARE\\Vendor", RegistryRoot::kCurrentUser, "SOFTWARE\\Vendor"},
      {"(local)SOFTWARE", RegistryRoot::kCurrentUser, "SOFTWARE"},       // tag of that shape
      {"ABCDEF)SOFTWARE", RegistryRoot::kCurrentUser, "SOFTWARE"},       // the seventh is ")"
      {"\\\\SOFTWARE\\\\", RegistryRoot::kCurrentUser, "\\SOFTWARE\\"},  // one at each end
      {"(Local)", RegistryRoot::kLocalMachine, ""},
      {"(ab", RegistryRoot::kCurrentUser, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    const RegistryKeyPath key = ParseRegistryKey(c.key);
    EXPECT_EQ(key.root, c.root);
    EXPECT_EQ(key.path, c.path);
  }
}

TEST(SetupScriptRegistry, ValuesHaveATypeTagOfFiveCharacters) {
  using Type = RegistryValueType;
  const struct {
    const char* value;
    Type type;
    const char* text;
    std::int32_t number;
  } cases[] = {
      {"(Str)C:\\P\\VIEWER.EXE", Type::kString, "C:\\P\\VIEWER.EXE", 0},
      {"(Exp)%WINDIR%\\X", Type::kExpandString, "%WINDIR%\\X", 0},
      {"(Dwd)1", Type::kNumber, "1", 1},
      {"(Dwd)$10", Type::kNumber, "$10", 16},
      {"(Int)-1", Type::kNumber, "-1", -1},
      {"(Int)abc", Type::kNumber, "abc", 0},
      {"(Dwd)", Type::kNumber, "", 0},
      {"(Bin)0102", Type::kBinary, "0102", 0},
      {"C:\\DATA", Type::kString, "C:\\DATA", 0},
      {"(str)x", Type::kString, "(str)x", 0},  // no tag: the whole value
      {"(Str)", Type::kString, "", 0},
      {"", Type::kString, "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    const RegistryData data = ParseRegistryValue(c.value);
    EXPECT_EQ(data.type, c.type);
    EXPECT_EQ(data.text, c.text);
    EXPECT_EQ(data.number, c.number);
  }
}

TEST(SetupScriptRegistry, MacrosAreReplacedBeforeTheTypeIsRead) {
  const RegistryData data = ParseRegistryValue(ExpandRunMacros("(Str)(App)", SampleFolders()));
  EXPECT_EQ(data.type, RegistryValueType::kString);
  EXPECT_EQ(data.text, "D:\\Apps\\Viewer\\");
}

// --- [ShortCut] -------------------------------------------------------------------------------

TEST(SetupScriptShortcuts, NamesGiveAPlaceALinkNameAndAWorkingFolder) {
  using Place = ShortcutPlace;
  const struct {
    const char* target;
    const char* name;
    Place place;
    const char* link_name;
    const char* working_folder;
  } cases[] = {
      {"(App)VIEWER.EXE", "(Dsk)Viewer", Place::kDesktop, "Viewer", ""},
      {"(App)VIEWER.EXE", "(Sta)Viewer\\Viewer", Place::kPrograms, "Viewer\\Viewer", ""},
      {"(App)VIEWER.EXE", "(Sup)Viewer,(App)", Place::kStartUp, "Viewer", "D:\\Apps\\Viewer\\"},
      {"(App)VIEWER.EXE", "(Sen)Viewer", Place::kSendTo, "Viewer", ""},
      {"(App)VIEWER.EXE", "Viewer", Place::kPrograms, "Viewer", ""},
      {"(App)VIEWER.EXE", "(dsk)Viewer", Place::kPrograms, "Viewer", ""},
      {"(App)VIEWER.EXE", "(Xyz)Viewer", Place::kPrograms, "Viewer", ""},
      {"(App)VIEWER.EXE", "Abcd)Viewer", Place::kPrograms, "Viewer", ""},
      {"(App)VIEWER.EXE", "(Sta)(Dsk)Viewer", Place::kPrograms, "(Dsk)Viewer", ""},
      {"(App)VIEWER.EXE", "(Sta)A,(App)B,C", Place::kPrograms, "A", "D:\\Apps\\Viewer\\B,C"},
      {"(App)VIEWER.EXE", "Viewer,(App)", Place::kPrograms, "Viewer", "D:\\Apps\\Viewer\\"},
      {"(App)VIEWER.EXE", "(Sta)", Place::kPrograms, "", ""},
      {"(App)VIEWER.EXE", "(Dsk)ビューア", Place::kDesktop, "ビューア", ""},
      // No name: the target's file name, extension included, in the Programs folder.
      {"(App)BIN\\VIEWER.EXE", "Default", Place::kPrograms, "VIEWER.EXE", ""},
      {"(App)", "Default", Place::kPrograms, "", ""},
      // A file name is no script syntax: its comma and brackets stay part of the link name.
      {"(App)Read me, first.txt", "Default", Place::kPrograms, "Read me, first.txt", ""},
      {"(App)(Dsk)X.EXE", "Default", Place::kPrograms, "(Dsk)X.EXE", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ShortcutLink link = ResolveShortcut({c.target, c.name}, SampleFolders());
    EXPECT_EQ(link.place, c.place);
    EXPECT_EQ(link.link_name, c.link_name);
    EXPECT_EQ(link.working_folder, c.working_folder);
  }
}

TEST(SetupScriptShortcuts, TheTargetHasItsMacrosReplaced) {
  const ShortcutLink link = ResolveShortcut({"(App)\\BIN\\VIEWER.EXE", "(Dsk)V"}, SampleFolders());
  EXPECT_EQ(link.target, "D:\\Apps\\Viewer\\BIN\\VIEWER.EXE");
}

TEST(SetupScriptShortcuts, ATagCutNeverSplitsACharacterNorLosesAByte) {
  // The fifth byte falls inside a character: the tag ends before it and the link name keeps it.
  for (const std::string name :
       {"(ソフト)X", "(a\xE3\x83", "(\x83\x5C\x83)X", "(\xFF\xFE\xFD\xFC"}) {
    const ShortcutLink link = ResolveShortcut({"A.EXE", name}, SampleFolders());
    EXPECT_EQ(link.place, ShortcutPlace::kPrograms);
    EXPECT_TRUE(name.ends_with(link.link_name));
    EXPECT_LE(name.size() - link.link_name.size(), 5u);
  }
}

// --- [Relate] and [ExecuteFile] ---------------------------------------------------------------

TEST(SetupScriptRelates, ExtensionDescriptionProgramAndIcon) {
  const struct {
    const char* name;
    const char* extension;
    const char* description;
  } names[] = {
      {"vwr", "vwr", "vwr File"},
      {"vwr,Viewer document", "vwr", "Viewer document"},
      {"vwr,a,b", "vwr", "a,b"},
      {"vwr,", "vwr", ""},
  };
  for (const auto& c : names) {
    SCOPED_TRACE(c.name);
    const RelateName name = ParseRelateName(c.name);
    EXPECT_EQ(name.extension, c.extension);
    EXPECT_EQ(name.description, c.description);
  }

  MacroFolders comma_folder = SampleFolders();
  comma_folder.target = "D:\\Foo, Inc\\";
  const struct {
    const char* file;
    MacroFolders folders;
    const char* program;
    const char* icon_location;
  } files[] = {
      {"(App)VIEWER.EXE", SampleFolders(), "D:\\Apps\\Viewer\\VIEWER.EXE",
       "D:\\Apps\\Viewer\\VIEWER.EXE,0"},
      {"(App)VIEWER.EXE,1", SampleFolders(), "D:\\Apps\\Viewer\\VIEWER.EXE",
       "D:\\Apps\\Viewer\\VIEWER.EXE,1"},
      {"C:\\Program Files\\V.EXE,3", SampleFolders(), "C:\\Program Files\\V.EXE",
       "C:\\Program Files\\V.EXE,3"},
      // A comma in the chosen folder stays part of the program.
      {"(App)VIEWER.EXE", comma_folder, "D:\\Foo, Inc\\VIEWER.EXE", "D:\\Foo, Inc\\VIEWER.EXE,0"},
  };
  for (const auto& c : files) {
    SCOPED_TRACE(c.file);
    const RelateFile file = ResolveRelateFile(c.file, c.folders);
    EXPECT_EQ(file.program, c.program);
    EXPECT_EQ(file.icon_location, c.icon_location);
  }
}

TEST(SetupScriptExecute, ARestartRequestOrAProgramWithParameters) {
  MacroFolders comma_folder = SampleFolders();
  comma_folder.target = "D:\\Foo, Inc\\";
  const struct {
    const char* value;
    MacroFolders folders;
    bool reboot;
    const char* program;
    const char* parameters;
  } cases[] = {
      {"", SampleFolders(), false, "", ""},
      {"WINDOWS_REBOOT", SampleFolders(), true, "", ""},
      {"windows_reboot", SampleFolders(), false, "windows_reboot", ""},
      {"WINDOWS_REBOOT,x", SampleFolders(), false, "WINDOWS_REBOOT", "x"},
      {"(App)README.TXT", SampleFolders(), false, "D:\\Apps\\Viewer\\README.TXT", ""},
      {"(App)VIEWER.EXE,-first", SampleFolders(), false, "D:\\Apps\\Viewer\\VIEWER.EXE", "-first"},
      {"(App)VIEWER.EXE,(App)README.TXT,2", SampleFolders(), false, "D:\\Apps\\Viewer\\VIEWER.EXE",
       "D:\\Apps\\Viewer\\README.TXT,2"},
      {"(App)VIEWER.EXE,(App)A.TXT", comma_folder, false, "D:\\Foo, Inc\\VIEWER.EXE",
       "D:\\Foo, Inc\\A.TXT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    const ExecuteRequest request = ResolveExecuteFile(c.value, c.folders);
    EXPECT_EQ(request.reboot, c.reboot);
    EXPECT_EQ(request.program, c.program);
    EXPECT_EQ(request.parameters, c.parameters);
  }
}

// --- macros -----------------------------------------------------------------------------------

TEST(SetupScriptMacros, RunValuesKnowAllSevenMacros) {
  const struct {
    const char* text;
    const char* expanded;
  } cases[] = {
      {"(App)\\DATA", "D:\\Apps\\Viewer\\DATA"},
      {"(App)DATA", "D:\\Apps\\Viewer\\DATA"},
      {"(App)", "D:\\Apps\\Viewer\\"},
      {"(Prg)\\Foo\\A.EXE", "C:\\Program Files\\Foo\\A.EXE"},
      {"(Win)A.INI", "C:\\WINDOWS\\A.INI"},
      {"(Sys)\\A.DLL", "C:\\WINDOWS\\SYSTEM\\A.DLL"},
      {"(Tmp)EXPAND.BST", "C:\\TEMP\\EXPAND.BST"},
      {"(Boo)DATA", "C:\\DATA"},
      {"(Set)DATA", "D:\\DATA"},
      {"X(App)Y(App)", "XD:\\Apps\\Viewer\\YD:\\Apps\\Viewer\\"},
      {"(app)X", "(app)X"},
      {"C:\\PLAIN", "C:\\PLAIN"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ExpandRunMacros(c.text, SampleFolders()), c.expanded);
  }
}

TEST(SetupScriptMacros, RunMacrosAreReplacedInTheirFixedOrder) {
  std::vector<std::string_view> order;
  for (const auto& [macro, folder] : RunMacroTable(SampleFolders())) order.push_back(macro);
  const std::vector<std::string_view> expected = {"(App)", "(Prg)", "(Win)", "(Sys)",
                                                  "(Tmp)", "(Boo)", "(Set)"};
  EXPECT_EQ(order, expected);
  // A target folder typed with a macro in it goes through the later replacements.
  MacroFolders folders = SampleFolders();
  folders.target = "D:\\(Win)\\";
  EXPECT_EQ(ExpandRunMacros("(App)A", folders), "D:\\C:\\WINDOWS\\A");
}

TEST(SetupScriptMacros, TheInitialFolderKnowsOnlyFourMacrosAndEndsInABackslash) {
  const struct {
    const char* text;
    const char* folder;
  } cases[] = {
      {"(Prg)\\", "C:\\Program Files\\"},
      {"(Prg)\\Viewer", "C:\\Program Files\\Viewer\\"},
      {"(Win)Viewer", "C:\\WINDOWS\\Viewer\\"},
      {"(Sys)", "C:\\WINDOWS\\SYSTEM\\"},
      {"(Boo)Apps", "C:\\Apps\\"},
      {"(App)\\X", "(App)\\X\\"},
      {"(Tmp)X", "(Tmp)X\\"},
      {"D:\\Mine", "D:\\Mine\\"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ResolveInitialFolder(c.text, SampleFolders()), c.folder);
  }
}

// --- a whole script ---------------------------------------------------------------------------

constexpr const char* kViewerScript = R"([Title]
Setup=ビューア セットアップ
UnSetup=ビューア アンセットアップ
UnSetupKey=Viewer 2.1

[Extend]
SetupSpeed=100
Enabled=True

[ProgramID]
ID=VIEWER21

[DefaultFolder]
Folder=(Prg)\Viewer

[TopMessage]
Message1=ビューアをインストールします．
Message2=

[Readme]
File=README.TXT
Title=お読みください

[MakeFolder]
Folder1=(App)\BIN
Folder2=(App)\BIN\PLUGIN

[CopyFile]
File1=(App)\BIN\VIEWER.EX_|VIEWER.EXE
File2=(App)\README.TXT,/L
File3=(Dch)(Sys)\VWRCTL.OC_,/R
File4=(App)\BIN\PLUGIN\HELP.HL_

[ShortCut]
Make1=(App)\BIN\VIEWER.EXE
Name1=(Sta)Viewer\Viewer,(App)\BIN
Make2=(App)\BIN\VIEWER.EXE
Name2=(Dsk)Viewer
Make3=(App)\README.TXT

[Registry]
Key1=(Local)\SOFTWARE\Vendor\Viewer\
Name1=Path
Value1=(Str)(App)
Key2=(Cuser)SOFTWARE\Vendor\Viewer
Name2=Count
Value2=(Dwd)$10

[Relate]
Name1=vwr,Viewer document
File1=(App)\BIN\VIEWER.EXE,1

[DeleteRegistry]
Key1=(Local)SOFTWARE\Vendor\Viewer

[ExecuteFile]
File=(App)\BIN\VIEWER.EXE,(App)\README.TXT
)";

TEST(SetupScriptWhole, AViewerInstallation) {
  const ScriptValues script(kViewerScript);
  const ScriptReader read = script.Reader();

  const StartValues start = ReadStartValues(read);
  EXPECT_EQ(start.setup_title, "ビューア セットアップ");
  EXPECT_EQ(start.unsetup_title, "ビューア アンセットアップ");
  EXPECT_EQ(ReadUninstallEntryName(read, start.unsetup_title), "Viewer 2.1");
  EXPECT_EQ(start.setup_speed, 100);
  EXPECT_TRUE(start.options_enabled);
  EXPECT_EQ(start.program_id, "VIEWER21");
  EXPECT_EQ(ResolveInitialFolder(start.default_folder, SampleFolders()),
            "C:\\Program Files\\Viewer\\");
  EXPECT_EQ(start.top_message[0], "ビューアをインストールします．");
  EXPECT_EQ(start.readme_file, "README.TXT");
  EXPECT_EQ(start.readme_title, "お読みください");
  EXPECT_TRUE(start.offered_boxes.desktop);
  EXPECT_TRUE(start.offered_boxes.start_menu);
  EXPECT_FALSE(start.offered_boxes.start_up);
  EXPECT_FALSE(start.offered_boxes.send_to);

  ShortcutBoxes ticked = AllTicked();
  ticked.desktop = false;
  const InstallPlan plan = ReadInstallPlan(read, "A:\\", ticked);
  const MacroFolders folders = SampleFolders();

  ASSERT_EQ(plan.folders.size(), 2u);
  EXPECT_EQ(ExpandRunMacros(plan.folders[1], folders), "D:\\Apps\\Viewer\\BIN\\PLUGIN\\");

  ASSERT_EQ(plan.files.size(), 4u);
  EXPECT_EQ(ExpandRunMacros(plan.files[0].destination, folders),
            "D:\\Apps\\Viewer\\BIN\\VIEWER.EXE");
  EXPECT_EQ(RemovalFlags(plan.files[1].options), ",/L");
  EXPECT_TRUE(plan.files[2].disk_change);
  EXPECT_EQ(plan.files[2].source, "A:\\VWRCTL.OC_");
  EXPECT_EQ(ExpandRunMacros(plan.files[2].destination, folders), "C:\\WINDOWS\\SYSTEM\\AUTO.EXT");
  EXPECT_TRUE(RegistersComponent(plan.files[2].options));
  EXPECT_EQ(plan.files[3].destination, "(App)\\BIN\\PLUGIN\\AUTO.EXT");

  // The desktop shortcut is dropped with its box; the third has no name.
  ASSERT_EQ(plan.shortcuts.size(), 2u);
  const ShortcutLink menu = ResolveShortcut(plan.shortcuts[0], folders);
  EXPECT_EQ(menu.place, ShortcutPlace::kPrograms);
  EXPECT_EQ(menu.link_name, "Viewer\\Viewer");
  EXPECT_EQ(menu.working_folder, "D:\\Apps\\Viewer\\BIN");
  const ShortcutLink readme = ResolveShortcut(plan.shortcuts[1], folders);
  EXPECT_EQ(readme.link_name, "README.TXT");
  EXPECT_EQ(readme.target, "D:\\Apps\\Viewer\\README.TXT");

  ASSERT_EQ(plan.registry.size(), 2u);
  const RegistryKeyPath key = ParseRegistryKey(plan.registry[0].key);
  EXPECT_EQ(key.root, RegistryRoot::kLocalMachine);
  EXPECT_EQ(key.path, "SOFTWARE\\Vendor\\Viewer");
  EXPECT_EQ(ParseRegistryValue(ExpandRunMacros(plan.registry[0].value, folders)).text,
            "D:\\Apps\\Viewer\\");
  EXPECT_EQ(ParseRegistryValue(ExpandRunMacros(plan.registry[1].value, folders)).number, 16);

  ASSERT_EQ(plan.relates.size(), 1u);
  EXPECT_EQ(ParseRelateName(plan.relates[0].name).description, "Viewer document");
  EXPECT_EQ(ResolveRelateFile(plan.relates[0].file, folders).icon_location,
            "D:\\Apps\\Viewer\\BIN\\VIEWER.EXE,1");

  EXPECT_EQ(plan.delete_keys, std::vector<std::string>{"(Local)SOFTWARE\\Vendor\\Viewer"});

  const ExecuteRequest execute = ResolveExecuteFile(ReadExecuteFile(read), folders);
  EXPECT_FALSE(execute.reboot);
  EXPECT_EQ(execute.program, "D:\\Apps\\Viewer\\BIN\\VIEWER.EXE");
  EXPECT_EQ(execute.parameters, "D:\\Apps\\Viewer\\README.TXT");
}

}  // namespace
