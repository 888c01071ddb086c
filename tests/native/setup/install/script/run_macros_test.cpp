// The path macros of run values and of the initial folder.

#include "setup/install/script/run_macros.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/native/setup/install/script/script_values.h"

namespace {

using namespace setup;
using script_test::AllTicked;
using script_test::SampleFolders;
using script_test::ScriptValues;

// Checks two ways of replacing folder macros against the folders of SampleFolders:
// ExpandRunMacros, which knows seven macros, and ResolveInitialFolder, which replaces four and
// closes the path with a backslash. The middle test pins the order of RunMacroTable, because the
// result of an expansion depends on it.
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
    // A folder joins the text with one backslash whether or not either side brings its own, so
    // "(App)\DATA" and "(App)DATA" agree. SampleFolders sets no folder for (Boo) or (Set); their
    // drive roots come from elsewhere.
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
  // (App) is replaced before (Win), so "(App)A" first becomes "D:\(Win)\A" and then
  // "D:\C:\WINDOWS\A". Moving (Win) ahead of (App) would leave the typed macro standing.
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
    // Macros outside the four, such as (App) and (Tmp), stay as literal text and still get the
    // closing backslash.
    EXPECT_EQ(ResolveInitialFolder(c.text, SampleFolders()), c.folder);
  }
}

}  // namespace
