// The setup script read from its Shift-JIS file on a simulated drive, call by call.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/text.h"
#include "platform/files/file_system.h"
#include "platform/files/whole_file.h"
#include "setup/install/script/install_plan.h"
#include "setup/install/script/script_reader.h"
#include "setup/install/script/start_values.h"
#include "setup/util/fileutil.h"
#include "setup/util/ini_file.h"
#include "tests/native/platform/sim_drives_fixture.h"

namespace {

using namespace setup;

class SetupScriptFile : public SimDrives {};

TEST_F(SetupScriptFile, ReadsTheShiftJisFileOnTheDrive) {
  const std::string script = platform::text::Utf8ToSjis(
      "[Title]\r\nSetup = ビューア 1.0 \r\n[CopyFile]\r\nFile2=(App)\\表示.EX_|表示.EXE,/R\r\n");
  ASSERT_EQ(platform::fs::MakeFolder("C:\\TEMP"), platform::error::kSuccess);
  ASSERT_EQ(platform::fs::WriteAll("C:\\TEMP\\SETUP.INI", script), platform::error::kSuccess);
  const ScriptReader read = ScriptFileReader("C:\\TEMP\\SETUP.INI");
  EXPECT_EQ(ReadStartValues(read).setupTitle, "ビューア 1.0");
  const std::vector<FileEntry> files = ReadPlanFiles(read, "A:\\");
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].source, "A:\\表示.EX_");
  EXPECT_EQ(files[0].destination, "(App)\\表示.EXE");
  EXPECT_EQ(ReadStartValues(ScriptFileReader("C:\\TEMP\\MISSING.INI")).setupTitle,
            "Kaede Installer");
}

TEST_F(SetupScriptFile, TheWorkingCopyIsReadOnceAndTheFilesThatChangeAtEveryCall) {
  namespace error = platform::error;
  ASSERT_EQ(platform::fs::MakeFolder("C:\\TEMP"), error::kSuccess);
  ASSERT_EQ(platform::fs::WriteAll("C:\\TEMP\\SETUP.INI", "[Title]\r\nSetup=First\r\n"),
            error::kSuccess);
  const ScriptReader read = ScriptFileReader("C:\\TEMP\\SETUP.INI");
  EXPECT_EQ(read("Title", "Setup"), "First");

  // Nothing changes the working copy while the program runs; its values are those it was read
  // with. The uninstall record and the installed-programs file are read afresh every time.
  ASSERT_EQ(WriteIniString("Title", "Setup", "Second", "C:\\TEMP\\SETUP.INI"), error::kSuccess);
  EXPECT_EQ(read("Title", "Setup"), "First");
  EXPECT_EQ(ReadIniString("Title", "Setup", "", "C:\\TEMP\\SETUP.INI"), "Second");
  ASSERT_EQ(DeleteFileForced("C:\\TEMP\\SETUP.INI"), error::kSuccess);
  EXPECT_EQ(read("Title", "Setup"), "First");
  EXPECT_EQ(ReadIniString("Title", "Setup", "D", "C:\\TEMP\\SETUP.INI"), "D");
}

}  // namespace
