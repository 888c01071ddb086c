// The setup program's command line: every switch and the spellings deployment tools send,
// quoting, folders with blanks, the record path before or after the switches, and what is
// refused.

#include "setup/shell/command_line.h"

#include <gtest/gtest.h>

namespace {

using setup::Display;

// One row pairs a command line with the result expected from parsing it. Rows are filled by
// position, so a new member must be added at the same place in every row; the neighbouring bools
// noRestart and usage could be swapped without a compile error.
struct Case {
  const char* text;
  Display display;
  const char* target;
  // True with an empty logFile stands for a bare /LOG: logging is asked for, but the parser leaves
  // the path open.
  bool log;
  const char* logFile;
  bool noRestart;
  bool usage;
  // The argument that is not a switch. Without quotes it may still hold blanks: C:\Program
  // Files\App\UNSETUP.INI /LOG gives the whole path here and log as true.
  const char* record;
  // The refused argument as typed, with its quotes: a second path "b.ini" comes back quoted, while
  // the accepted a.ini has lost its quotes. Empty means the line is accepted.
  const char* error;
};

TEST(CommandLine, SwitchesSpellingsAndArguments) {
  const Case cases[] = {
      {"", Display::kFull, "", false, "", false, false, "", ""},
      {"/S", Display::kSilent, "", false, "", false, false, "", ""},
      {"/s", Display::kSilent, "", false, "", false, false, "", ""},
      {"/VERYSILENT /SUPPRESSMSGBOXES", Display::kSilent, "", false, "", false, false, "", ""},
      {"/quiet", Display::kSilent, "", false, "", false, false, "", ""},
      {"/PASSIVE", Display::kPassive, "", false, "", false, false, "", ""},
      {"/Silent", Display::kPassive, "", false, "", false, false, "", ""},
      {"/PASSIVE /S", Display::kSilent, "", false, "", false, false, "", ""},  // the quieter
      {"/S /PASSIVE", Display::kSilent, "", false, "", false, false, "", ""},
      {"/D=C:\\App", Display::kFull, "C:\\App", false, "", false, false, "", ""},
      {"/S /D=C:\\Program Files\\My App", Display::kSilent, "C:\\Program Files\\My App", false, "",
       false, false, "", ""},
      {"/D=C:\\Program Files\\My App /S", Display::kSilent, "C:\\Program Files\\My App", false, "",
       false, false, "", ""},
      {"/D=\"C:\\Program Files\\My App\" /LOG", Display::kFull, "C:\\Program Files\\My App", true,
       "", false, false, "", ""},
      {"\"/D=C:\\Program Files\\My App\"", Display::kFull, "C:\\Program Files\\My App", false, "",
       false, false, "", ""},
      {"/D=C:\\My App \"/LOG=C:\\my logs\\a.log\"", Display::kFull, "C:\\My App", true,
       "C:\\my logs\\a.log", false, false, "", ""},
      {"/DIR=D:\\Tools\\", Display::kFull, "D:\\Tools\\", false, "", false, false, "", ""},
      {"/d=C:\\App   ", Display::kFull, "C:\\App", false, "", false, false, "", ""},
      {"/LOG=C:\\logs\\setup run.log /S", Display::kSilent, "", true, "C:\\logs\\setup run.log",
       false, false, "", ""},
      {"/log=\"C:\\a b.log\"", Display::kFull, "", true, "C:\\a b.log", false, false, "", ""},
      {"/NORESTART", Display::kFull, "", false, "", true, false, "", ""},
      {"/?", Display::kFull, "", false, "", false, true, "", ""},
      // The uninstall entry's commands, as written, and with the switch first.
      {"\"C:\\Program Files\\App\\UNSETUP.INI\"", Display::kFull, "", false, "", false, false,
       "C:\\Program Files\\App\\UNSETUP.INI", ""},
      {"\"C:\\Program Files\\App\\UNSETUP.INI\" /S", Display::kSilent, "", false, "", false, false,
       "C:\\Program Files\\App\\UNSETUP.INI", ""},
      {"/S \"C:\\Program Files\\App\\UNSETUP.INI\"", Display::kSilent, "", false, "", false, false,
       "C:\\Program Files\\App\\UNSETUP.INI", ""},
      {"C:\\Program Files\\App\\UNSETUP.INI /LOG", Display::kFull, "", true, "", false, false,
       "C:\\Program Files\\App\\UNSETUP.INI", ""},
      // Refused: never ignored.
      {"/X", Display::kFull, "", false, "", false, false, "", "/X"},
      {"/S /Z=1", Display::kSilent, "", false, "", false, false, "", "/Z=1"},
      {"/D=", Display::kFull, "", false, "", false, false, "", "/D="},
      {"/D", Display::kFull, "", false, "", false, false, "", "/D"},
      {"/NORESTART=1", Display::kFull, "", false, "", false, false, "", "/NORESTART=1"},
      {"\"a.ini\" \"b.ini\"", Display::kFull, "", false, "", false, false, "a.ini", "\"b.ini\""},
      {"-S", Display::kFull, "", false, "", false, false, "", "-S"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const setup::CommandLine line = setup::ParseCommandLine(c.text);
    EXPECT_EQ(line.error, c.error);
    // A refused line is judged by its error alone. The other columns of such a row, like kSilent
    // for "/S /Z=1", are never compared, so they promise nothing about a partly parsed result.
    if (*c.error != '\0') continue;
    EXPECT_EQ(line.display, c.display);
    // An unquoted folder runs on over blanks up to the next switch: /D=C:\Program Files\My App /S
    // gives C:\Program Files\My App and is still silent. Blanks at the end are dropped, a closing
    // backslash is kept.
    EXPECT_EQ(line.targetFolder, c.target);
    EXPECT_EQ(line.log, c.log);
    EXPECT_EQ(line.logFile, c.logFile);
    EXPECT_EQ(line.noRestart, c.noRestart);
    EXPECT_EQ(line.usage, c.usage);
    EXPECT_EQ(line.recordPath, c.record);
  }
}

// The folder may come with or without its closing backslash, and the result has exactly one before
// the file name. The flag selects the name: false gives SETUP.LOG, true gives UNSETUP.LOG.
TEST(CommandLine, DefaultLogFiles) {
  EXPECT_EQ(setup::DefaultLogFile("C:\\TEMP\\", false), "C:\\TEMP\\SETUP.LOG");
  EXPECT_EQ(setup::DefaultLogFile("C:\\TEMP", true), "C:\\TEMP\\UNSETUP.LOG");
}

}  // namespace
