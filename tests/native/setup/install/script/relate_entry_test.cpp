// [Relate] entries: extension, description, program and icon.

#include "setup/install/script/relate_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/native/setup/install/script/script_values.h"

namespace {

using namespace setup;
using script_test::AllTicked;
using script_test::SampleFolders;
using script_test::ScriptValues;

// Runs tables of [Relate] names and files through ParseRelateName and ResolveRelateFile and
// compares both halves of every result. The name is split from its text alone, while the file also
// needs a MacroFolders, so its rows carry their own folders.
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
  // The first comma alone separates the two parts, so "vwr,a,b" keeps "a,b" as its description.
  // The "vwr File" default depends on the comma being absent: "vwr," gives an empty description.
  for (const auto& c : names) {
    SCOPED_TRACE(c.name);
    const RelateName name = ParseRelateName(c.name);
    EXPECT_EQ(name.extension, c.extension);
    EXPECT_EQ(name.description, c.description);
  }

  MacroFolders commaFolder = SampleFolders();
  commaFolder.target = "D:\\Foo, Inc\\";
  const struct {
    const char* file;
    MacroFolders folders;
    const char* program;
    const char* iconLocation;
  } files[] = {
      {"(App)VIEWER.EXE", SampleFolders(), "D:\\Apps\\Viewer\\VIEWER.EXE",
       "D:\\Apps\\Viewer\\VIEWER.EXE,0"},
      {"(App)VIEWER.EXE,1", SampleFolders(), "D:\\Apps\\Viewer\\VIEWER.EXE",
       "D:\\Apps\\Viewer\\VIEWER.EXE,1"},
      {"C:\\Program Files\\V.EXE,3", SampleFolders(), "C:\\Program Files\\V.EXE",
       "C:\\Program Files\\V.EXE,3"},
      // A comma in the chosen folder stays part of the program.
      {"(App)VIEWER.EXE", commaFolder, "D:\\Foo, Inc\\VIEWER.EXE", "D:\\Foo, Inc\\VIEWER.EXE,0"},
  };
  for (const auto& c : files) {
    SCOPED_TRACE(c.file);
    // Without an index in the script text the icon location ends in ",0"; a given ",1" or ",3" is
    // kept there and cut from the program.
    const RelateFile file = ResolveRelateFile(c.file, c.folders);
    EXPECT_EQ(file.program, c.program);
    EXPECT_EQ(file.iconLocation, c.iconLocation);
  }
}

}  // namespace
