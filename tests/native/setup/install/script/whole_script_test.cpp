// A whole script read as the install run reads it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "setup/install/script/execute_file.h"
#include "setup/install/script/install_plan.h"
#include "setup/install/script/run_macros.h"
#include "setup/install/script/start_values.h"
#include "tests/native/setup/install/script/script_values.h"

namespace {

using namespace setup;
using script_test::AllTicked;
using script_test::SampleFolders;
using script_test::ScriptValues;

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
  EXPECT_EQ(start.setupTitle, "ビューア セットアップ");
  EXPECT_EQ(start.unsetupTitle, "ビューア アンセットアップ");
  EXPECT_EQ(ReadUninstallEntryName(read, start.unsetupTitle), "Viewer 2.1");
  EXPECT_EQ(start.setupSpeed, 100);
  EXPECT_TRUE(start.optionsEnabled);
  EXPECT_EQ(start.programId, "VIEWER21");
  EXPECT_EQ(ResolveInitialFolder(start.defaultFolder, SampleFolders()),
            "C:\\Program Files\\Viewer\\");
  EXPECT_EQ(start.topMessage[0], "ビューアをインストールします．");
  EXPECT_EQ(start.readmeFile, "README.TXT");
  EXPECT_EQ(start.readmeTitle, "お読みください");
  EXPECT_TRUE(start.offeredBoxes.desktop);
  EXPECT_TRUE(start.offeredBoxes.startMenu);
  EXPECT_FALSE(start.offeredBoxes.startUp);
  EXPECT_FALSE(start.offeredBoxes.sendTo);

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
  EXPECT_TRUE(plan.files[2].diskChange);
  EXPECT_EQ(plan.files[2].source, "A:\\VWRCTL.OC_");
  EXPECT_EQ(ExpandRunMacros(plan.files[2].destination, folders), "C:\\WINDOWS\\SYSTEM\\AUTO.EXT");
  EXPECT_TRUE(RegistersComponent(plan.files[2].options));
  EXPECT_EQ(plan.files[3].destination, "(App)\\BIN\\PLUGIN\\AUTO.EXT");

  // The desktop shortcut is dropped with its box; the third has no name.
  ASSERT_EQ(plan.shortcuts.size(), 2u);
  const ShortcutLink menu = ResolveShortcut(plan.shortcuts[0], folders);
  EXPECT_EQ(menu.place, ShortcutPlace::kPrograms);
  EXPECT_EQ(menu.linkName, "Viewer\\Viewer");
  EXPECT_EQ(menu.workingFolder, "D:\\Apps\\Viewer\\BIN");
  const ShortcutLink readme = ResolveShortcut(plan.shortcuts[1], folders);
  EXPECT_EQ(readme.linkName, "README.TXT");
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
  EXPECT_EQ(ResolveRelateFile(plan.relates[0].file, folders).iconLocation,
            "D:\\Apps\\Viewer\\BIN\\VIEWER.EXE,1");

  EXPECT_EQ(plan.deleteKeys, std::vector<std::string>{"(Local)SOFTWARE\\Vendor\\Viewer"});

  const ExecuteRequest execute = ResolveExecuteFile(ReadExecuteFile(read), folders);
  EXPECT_FALSE(execute.reboot);
  EXPECT_EQ(execute.program, "D:\\Apps\\Viewer\\BIN\\VIEWER.EXE");
  EXPECT_EQ(execute.parameters, "D:\\Apps\\Viewer\\README.TXT");
}

}  // namespace
