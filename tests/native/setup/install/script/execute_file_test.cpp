// [ExecuteFile]: a restart request or a program with parameters.

#include "setup/install/script/execute_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/native/setup/install/script/script_values.h"

namespace {

using namespace setup;
using script_test::AllTicked;
using script_test::SampleFolders;
using script_test::ScriptValues;

// The value is split at its first comma before the macros are replaced, and later commas stay in
// the parameters. With the target "D:\Foo, Inc\", replacing first would cut the program down to
// "D:\Foo". A restart is asked for only when the whole value is WINDOWS_REBOOT in that exact case;
// with ",x" behind it, it is a program name like any other.
TEST(SetupScriptExecute, ARestartRequestOrAProgramWithParameters) {
  MacroFolders commaFolder = SampleFolders();
  // A comma inside the folder's own name is what tells the two orders of splitting and replacing
  // apart.
  commaFolder.target = "D:\\Foo, Inc\\";
  const struct {
    const char* value;
    MacroFolders folders;
    bool reboot;
    const char* program;
    const char* parameters;
  } cases[] = {
      {"", SampleFolders(), false, "", ""},
      {"WINDOWS_REBOOT", SampleFolders(), true, "", ""},
      {"windowsReboot", SampleFolders(), false, "windowsReboot", ""},
      {"WINDOWS_REBOOT,x", SampleFolders(), false, "WINDOWS_REBOOT", "x"},
      {"(App)README.TXT", SampleFolders(), false, "D:\\Apps\\Viewer\\README.TXT", ""},
      {"(App)VIEWER.EXE,-first", SampleFolders(), false, "D:\\Apps\\Viewer\\VIEWER.EXE", "-first"},
      {"(App)VIEWER.EXE,(App)README.TXT,2", SampleFolders(), false, "D:\\Apps\\Viewer\\VIEWER.EXE",
       "D:\\Apps\\Viewer\\README.TXT,2"},
      {"(App)VIEWER.EXE,(App)A.TXT", commaFolder, false, "D:\\Foo, Inc\\VIEWER.EXE",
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

}  // namespace
