// Reading the script through the settings-file reader.

#include "setup/install/script/script_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "setup/install/script/start_values.h"
#include "tests/native/setup/install/script/script_values.h"

namespace {

using namespace setup;
using script_test::AllTicked;
using script_test::SampleFolders;
using script_test::ScriptValues;

TEST(SetupScriptReader, BindsASettingsFileReaderToTheScriptWithAnEmptyDefault) {
  struct Call {
    std::string section, key, def, file;
  };
  std::vector<Call> calls;
  auto readIni = [&calls](const std::string& section, const std::string& key,
                          const std::string& def, const std::string& file) {
    calls.push_back({section, key, def, file});
    return std::string(key == "Setup" ? "Viewer" : "");
  };
  const ScriptReader read = BindIniReader(readIni, "C:\\TEMP\\SETUP.INI");
  const StartValues values = ReadStartValues(read);
  EXPECT_EQ(values.setupTitle, "Viewer");
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front().section, "Title");
  EXPECT_EQ(calls.front().key, "Setup");
  for (const Call& call : calls) {
    EXPECT_EQ(call.def, "");
    EXPECT_EQ(call.file, "C:\\TEMP\\SETUP.INI");
  }
}

}  // namespace
