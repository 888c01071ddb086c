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

// Writes small scripts in memory, reads them with ReadStartValues and checks defaults, fallbacks
// and limits setting by setting. The name of the uninstall entry is not among the start values:
// ReadUninstallEntryName fetches it separately and takes the uninstall title already read as its
// fallback, so the start values have to be read first.
TEST(SetupScriptStart, AnEmptyScriptGivesTheDefaults) {
  const ScriptValues script("");
  const StartValues values = ReadStartValues(script.Reader());
  EXPECT_EQ(values.setupTitle, "Kaede Installer");
  EXPECT_EQ(values.unsetupTitle, "Kaede Installer");
  EXPECT_EQ(values.setupSpeed, 400);
  EXPECT_TRUE(values.optionsEnabled);
  EXPECT_EQ(values.programId, "");
  EXPECT_EQ(values.defaultFolder, "(Prg)\\");
  for (const std::string& line : values.topMessage) EXPECT_EQ(line, "");
  EXPECT_EQ(values.readmeFile, "");
  EXPECT_FALSE(values.offeredBoxes.desktop || values.offeredBoxes.startMenu ||
               values.offeredBoxes.startUp || values.offeredBoxes.sendTo);
  EXPECT_EQ(ReadUninstallEntryName(script.Reader(), values.unsetupTitle), "Kaede Installer");
}

TEST(SetupScriptStart, TitlesFallBackOnTheTitleBeforeThem) {
  const ScriptValues onlySetup("[Title]\nSetup=Viewer 1.0\nUnSetup=\n");
  const StartValues values = ReadStartValues(onlySetup.Reader());
  EXPECT_EQ(values.unsetupTitle, "Viewer 1.0");  // an empty value counts as missing
  EXPECT_EQ(ReadUninstallEntryName(onlySetup.Reader(), values.unsetupTitle), "Viewer 1.0");

  // With all three titles given, no fallback applies. In the script above, "Viewer 1.0" passes
  // from Setup to UnSetup and from there to the entry name.
  const ScriptValues all("[Title]\nSetup=A\nUnSetup=B\nUnSetupKey=C\n");
  const StartValues allValues = ReadStartValues(all.Reader());
  EXPECT_EQ(allValues.unsetupTitle, "B");
  EXPECT_EQ(ReadUninstallEntryName(all.Reader(), allValues.unsetupTitle), "C");
}

TEST(SetupScriptStart, SetupSpeedIsAnIntegerOfAtLeastOne) {
  const struct {
    const char* value;
    int speed;
  } cases[] = {
      {"250", 250}, {"1", 1},  {"0", 1},     {"-5", 1},     {"abc", 400},
      {"$10", 16},  {"", 400}, {"  30", 30}, {"12ms", 400}, {"99999999999", 400},
  };
  // Two rules meet here. A valid integer below 1 is raised to 1, as with "0" and "-5", whereas
  // text that is no integer, or one too large like "99999999999", gives the default 400. The two
  // cases must therefore be told apart before the lower limit is applied.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    const ScriptValues script(std::string("[Extend]\nSetupSpeed=") + c.value);
    EXPECT_EQ(ReadStartValues(script.Reader()).setupSpeed, c.speed);
  }
}

TEST(SetupScriptStart, OnlyExactlyFalseDisablesTheOptions) {
  const struct {
    const char* value;
    bool enabled;
  } cases[] = {{"False", false}, {"false", true}, {"FALSE", true}, {"No", true}, {"", true}};
  // The comparison is case-sensitive and everything but "False" leaves the options on, including
  // "No" and an empty value.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    const ScriptValues script(std::string("[Extend]\nEnabled=") + c.value);
    EXPECT_EQ(ReadStartValues(script.Reader()).optionsEnabled, c.enabled);
  }
}

TEST(SetupScriptStart, ShortcutBoxesAreOfferedForEveryTagInAnyName) {
  const ScriptValues script(
      "[ShortCut]\n"
      "Name1=Viewer,(Sta)\n"   // the tag counts anywhere in the value
      "Name3=(Sup)Viewer\n"    // without Make3: start-up looks at names only
      "Name21=(Dsk)Viewer\n"   // beyond the range
      "Name4=(sen)Viewer\n");  // case-sensitive
  // Name1 offers the start menu box and Name3 the start-up box. Name2 is missing, and the reading
  // has to go on past that gap to reach Name3.
  const ShortcutBoxes offered = ReadStartValues(script.Reader()).offeredBoxes;
  EXPECT_FALSE(offered.desktop);
  EXPECT_TRUE(offered.startMenu);
  EXPECT_TRUE(offered.startUp);
  EXPECT_FALSE(offered.sendTo);
}

TEST(SetupScriptStart, TopMessageHasFiveLinesAndNoSixth) {
  const ScriptValues script(
      "[TopMessage]\nMessage1=Welcome\nMessage3=Third\nMessage5=Fifth\nMessage6=Sixth\n");
  const StartValues values = ReadStartValues(script.Reader());
  // Missing lines keep their place as empty strings, so "Third" stays at index 2 and does not move
  // up. Comparing the whole array also fixes the number of lines.
  const std::array<std::string, kTopMessageLines> expected = {"Welcome", "", "Third", "", "Fifth"};
  EXPECT_EQ(values.topMessage, expected);
}

}  // namespace
