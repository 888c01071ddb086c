// [CopyFile] values taken apart.

#include "setup/install/script/file_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "setup/install/script/run_macros.h"
#include "setup/util/strutil.h"
#include "tests/native/setup/install/script/script_values.h"

namespace {

using namespace setup;
using script_test::AllTicked;
using script_test::SampleFolders;
using script_test::ScriptValues;

TEST(SetupScriptFiles, ValuesAreTakenApartInOrder) {
  const struct {
    const char* value;
    bool diskChange;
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
    for (const char* sourceFolder : {"D:\\SRC\\", "D:\\SRC"}) {
      const FileEntry entry = ParseFileEntry(c.value, sourceFolder);
      EXPECT_EQ(entry.diskChange, c.diskChange);
      EXPECT_EQ(entry.compressed, c.compressed);
      EXPECT_EQ(entry.source, c.source);
      EXPECT_EQ(entry.destination, c.destination);
      EXPECT_EQ(entry.options, c.options);
    }
  }
}

TEST(SetupScriptFiles, ALeadingMacroStandsForItsFolderAsIfABackslashFollowedIt) {
  const struct {
    const char* value;  // "%" stands for the macro
    const char* source;
    const char* destination;
    const char* expanded;  // the destination once the macros are replaced, "%" their folder
  } cases[] = {
      {"%VIEWER.EX_", "D:\\SRC\\VIEWER.EX_", "%\\AUTO.EXT", "%AUTO.EXT"},
      {"%VIEWER.EX_|VIEWER.EXE,/R", "D:\\SRC\\VIEWER.EX_", "%\\VIEWER.EXE", "%VIEWER.EXE"},
      {"(Dch)%README.TXT,/L", "D:\\SRC\\README.TXT", "%\\README.TXT", "%README.TXT"},
      {"%", "D:\\SRC\\", "%\\", "%"},
      // Forms that were read right already stay as they are.
      {"%\\VIEWER.EX_", "D:\\SRC\\VIEWER.EX_", "%\\AUTO.EXT", "%AUTO.EXT"},
      {"%BIN\\VIEWER.EX_", "D:\\SRC\\VIEWER.EX_", "%BIN\\AUTO.EXT", "%BIN\\AUTO.EXT"},
  };
  const MacroFolders folders = SampleFolders();
  for (const auto& [macro, folder] : RunMacroTable(folders)) {
    const auto withMacro = [macro, folder](std::string text, std::string_view by) {
      const std::size_t at = text.find('%');
      if (at != std::string::npos) text.replace(at, 1, by);
      return text;
    };
    for (const auto& c : cases) {
      const std::string value = withMacro(c.value, macro);
      SCOPED_TRACE(value);
      const FileEntry entry = ParseFileEntry(value, "D:\\SRC\\");
      EXPECT_EQ(entry.source, c.source);
      EXPECT_EQ(entry.destination, withMacro(c.destination, macro));
      EXPECT_EQ(ExpandRunMacros(entry.destination, folders),
                withMacro(c.expanded, AddBackslash(folder, "B")));
    }
  }
  // Only the seven macros as they are written, and only at the start.
  for (const char* value : {"(app)VIEWER.EX_", "X(App)VIEWER.EX_", "(Abc)VIEWER.EX_"}) {
    SCOPED_TRACE(value);
    EXPECT_EQ(ParseFileEntry(value, "D:\\SRC").source, std::string("D:\\SRC\\") + value);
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

}  // namespace
