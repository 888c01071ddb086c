// The settings that start-up reads.

#include "setup/install/script/start_values.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/native/setup/install/script/script_values.h"

namespace {

using namespace setup;
using script_test::AllTicked;
using script_test::SampleFolders;
using script_test::ScriptValues;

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

}  // namespace
