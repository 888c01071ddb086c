// The script checker on small scripts and their disks: each case lists every finding it must
// give (line, severity, words of its text) and no other may come; Melodan's own script on its
// disk gives none.

#include "setup/package/script_check.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/text.h"
#include "tests/native/setup/package/disk_files.h"

namespace {

using namespace setup::package;
using package_test::DiskFolder;
using package_test::MakePe;
using package_test::StoreAsSzdd;

using Files = std::vector<std::pair<std::string, std::string>>;

// One finding a case asks for. A finding meets it when line and severity are equal and every one
// of the words occurs somewhere in its text, so the tables survive a change of wording around
// those words.
struct Expected {
  // Lines count from 1 in the script as the case writes it; 0 stands for a finding about the whole
  // file.
  int line;
  Severity severity;
  std::vector<std::string> words;
};

constexpr Severity E = Severity::kError;
constexpr Severity W = Severity::kWarning;
constexpr Severity N = Severity::kNote;

// Gives a finding in one line for the failure message, so that a case that breaks shows what the
// checker said instead of only that the lists differ.
std::string Describe(const Finding& finding) {
  return std::to_string(finding.line) + " " + std::string(SeverityName(finding.severity)) + ": " +
         finding.text;
}

// The words are looked for as they stand, in upper and lower case as written, and in no set order.
// With an empty list of words, line and severity alone would decide, so a row needs enough words
// to tell its finding from others on the same line.
bool Matches(const Finding& finding, const Expected& expected) {
  if (finding.line != expected.line || finding.severity != expected.severity) return false;
  for (const std::string& word : expected.words) {
    if (finding.text.find(word) == std::string::npos) return false;
  }
  return true;
}

// Every finding is expected, and every expected finding comes, once.
void ExpectFindings(const std::vector<Finding>& findings, const std::vector<Expected>& expected) {
  // One flag per expected entry makes the pairing one to one: a finding given twice uses up its
  // entry the first time and is reported as unexpected the second time.
  std::vector<bool> used(expected.size(), false);
  for (const Finding& finding : findings) {
    bool found = false;
    for (std::size_t i = 0; i < expected.size() && !found; ++i) {
      // The first free entry that matches is taken and never given back. If two entries share a
      // line and severity and the looser one stands first, it can take the finding the stricter
      // one needs, so their words should not overlap. The order of findings on different lines
      // does not matter.
      if (!used[i] && Matches(finding, expected[i])) used[i] = found = true;
    }
    EXPECT_TRUE(found) << "unexpected finding: " << Describe(finding);
  }
  // Entries still unused here had no finding. They are reported without stopping, as are the
  // unexpected ones above, so one run shows both sides of a mismatch, for instance a text whose
  // wording has changed.
  for (std::size_t i = 0; i < expected.size(); ++i) {
    if (used[i]) continue;
    std::string words;
    for (const std::string& word : expected[i].words) words += " [" + word + "]";
    ADD_FAILURE() << "missing finding: " << expected[i].line << " "
                  << SeverityName(expected[i].severity) << ":" << words;
  }
}

// A script written in UTF-8 here, checked as the Shift-JIS file it stands for, on disks that
// hold SETUP.EXE and the given files (a second disk only when it has files). A program ID
// follows the script's own lines unless `withId` is false.
std::vector<Finding> Check(std::string_view script, const Files& disk1, const Files& disk2 = {},
                           bool withId = true) {
  // Both folders live as long as this call, and the findings are returned by value after the check
  // has run on them. The second folder exists even when it stays empty, but the checker is told of
  // it only further down.
  DiskFolder first;
  DiskFolder second;
  // SETUP.EXE goes in first, before the case's own files, so a case need not list it.
  first.Put("SETUP.EXE", MakePe({}, false, false));
  for (const auto& [name, bytes] : disk1) first.Put(name, bytes);
  for (const auto& [name, bytes] : disk2) second.Put(name, bytes);
  CheckInput input;
  // The script itself is not written to the folder. Its path only says where it would lie, and the
  // bytes are handed over directly below.
  input.scriptPath = first.At("SETUP.INI");
  // With files on a second disk both folders are named, in disk order: the first is disk 1 and the
  // second disk 2. Otherwise the list stays empty, and the files of disk 1 have to be found in the
  // folder of the script's path.
  if (!disk2.empty()) input.sourceFolders = {first.Path(), second.Path()};
  std::string text(script);
  if (withId) text += "\n[ProgramID]\nID=TEST\n";
  // The conversion comes last, over the whole text, because lengths and columns are counted in
  // Shift-JIS bytes: a kana is three bytes in this source but two in the checked script.
  return CheckScriptBytes(platform::text::Utf8ToSjis(text), input);
}

// A row of the tables below. The last two fields have defaults, so most rows end after the
// expected findings; a row that turns withId off must still write an empty second disk before it,
// since the fields are filled in order.
struct Case {
  const char* name;
  // Written in UTF-8 with plain line feeds; a row's line numbers are found by counting the line
  // breaks in it.
  const char* script;
  Files files;
  std::vector<Expected> expected;
  Files secondDisk = {};
  bool withId = true;
};

const std::string kText = "text\r\n";

// Each case is a script of its own, checked on fresh folders. Where one mistake has several
// effects, all of them are listed: a macro in the wrong case gives an error for the macro and also
// a warning that the path is not a full one, both on the same line.
TEST(ScriptCheck, EachRuleGivesItsFindings) {
  // The two exports set the DLLs apart: one with DllRegisterServer passes the /R option, while
  // NOREG.DLL, which has only DllCanUnloadNow, must be refused.
  const std::string registering = MakePe({"DllCanUnloadNow", "DllRegisterServer"});
  std::string broken = StoreAsSzdd(registering, 'L');
  // Cutting 30 bytes off the end leaves the start of the compressed file as it was, so it is still
  // taken for SZDD and the fault shows only while its data is unpacked.
  broken.resize(broken.size() - 30);
  const Case cases[] = {
      {"a clean script", "[CopyFile]\nFile1=(App)\\A.TXT\n", {{"A.TXT", kText}}, {}},
      {"the uninstall entry's version and publisher",
       "[ProgramID]\nID=A\nVersion=1.0\nPublisher=楓工房\nPublsher=X\n"
       "[CopyFile]\nFile1=(App)\\A.TXT\n",
       {{"A.TXT", kText}},
       {{5, E, {"unknown key Publsher", "did you mean Publisher?"}}},
       {},
       false},
      {"names the reader matches regardless of case",
       "[copyfile]\nfile1=(App)\\A.TXT\n",
       {{"A.TXT", kText}},
       {{1, N, {"[copyfile] is read as [CopyFile]"}}, {2, N, {"file1 is read as File1"}}}},
      {"unknown and misspelt sections",
       "[CopyFile]\nFile1=(App)\\A.TXT\n[Registy]\nKey1=X\n[Private]\nA=1\n",
       {{"A.TXT", kText}},
       {{3, E, {"unknown section [Registy]", "did you mean [Registry]?"}},
        {5, W, {"unknown section [Private]", "never reads it"}}}},
      {"keys never read",
       "[MakeFolder]\nFolder21=(App)\\X\n[CopyFile]\nFile1=(App)\\A.TXT\nFile01=(App)\\B.TXT\n"
       "File100=(App)\\C.TXT\nFlie2=(App)\\D.TXT\nFile=(App)\\E.TXT\nMake1=(App)\\A.TXT\n"
       "Colour=blue\n; a comment=line\n[DefaultFolder]\nFolder1=(Prg)\\Viewer\n",
       {{"A.TXT", kText}},
       {{2, E, {"Folder21 is never read", "Folder1 to Folder20"}},
        {5, E, {"File01", "no leading zeros"}},
        {6, E, {"File100 is never read", "File1 to File99"}},
        {7, E, {"unknown key Flie2", "did you mean File2?"}},
        {8, E, {"File needs a number"}},
        {9, E, {"Make1 is not read in [CopyFile]", "belongs in [ShortCut]"}},
        {10, W, {"unknown key Colour"}},
        {13, E, {"unknown key Folder1 in [DefaultFolder]", "did you mean Folder?"}}}},
      {"numbers skipped",
       "[CopyFile]\nFile1=(App)\\A.TXT\nFile2=\nFile4=(App)\\B.TXT\nFile5=(App)\\C.TXT\n"
       "File7=(App)\\D.TXT\n",
       {{"A.TXT", kText}, {"B.TXT", kText}, {"C.TXT", kText}, {"D.TXT", kText}},
       {{4, W, {"no File2 to File3 before File4", "was an entry lost?"}},
        {6, W, {"no File6 before File7"}}}},
      {"lines the reader ignores or never reaches",
       "Stray=1\n[CopyFile]\nFile1\nFile1=(App)\\A.TXT\n[CopyFile]\nFile2=(App)\\B.TXT\n"
       "[ShortCut\n",
       {{"A.TXT", kText}},
       {{1, W, {"before the first section header"}},
        {3, W, {"no '=' after File1", "reads as missing"}},
        {4, E, {"File1 again", "at line 3"}},
        {5, E, {"section [CopyFile] again", "line 2"}},
        {7, W, {"no closing ']'"}}}},
      {"values beyond 254 bytes, counted in Shift-JIS",
       "[Title]\nSetup=\"Viewer\"\n[TopMessage]\n"
       "Message1="
       "あああああああああああああああああああああああああああああああああああああああああああああ"
       "あああああああああああああああああああああああああああああああああああああああああああああ"
       "あ"
       "ああああああああああああああああああああああああああああああああああああ\n"  // 127: 254
                                                                                     // bytes
       "Message2="
       "あああああああああああああああああああああああああああああああああああああああああああああ"
       "あああああああああああああああああああああああああああああああああああああああああああああ"
       "あ"
       "ああああああああああああああああああああああああああああああああああああa\n"  // 255 bytes
       "[CopyFile]\nFile1=(App)\\A.TXT\n",
       {{"A.TXT", kText}},
       {{2, W, {"drops the quotes", "'Viewer'"}},
        {5, E, {"Message2 is 255 bytes in Shift-JIS", "first 254", "loses 'a'"}}}},
      {"tags, markers and macros in another case",
       "[CopyFile]\nFile1=(dch)(App)\\A.TXT\nFile2=(app)\\B.TXT,/r\n[ShortCut]\n"
       "Make1=(App)\\A.TXT\nName1=(dsk)A\nMake2=(App)\\A.TXT\nName2=(Sta)(App)\\A\n[Registry]\n"
       "Key1=(local)SOFTWARE\\V\nName1=N\nValue1=(str)abc\n"
       "Key2=HKEY_LOCAL_MACHINE\\SOFTWARE\\V\nName2=(App)N\nValue2=(Dwd)abc\n"
       "Key3=(Local)SOFTWARE\\V\nName3=B\nValue3=(Bin)00\n[ExecuteFile]\nFile=windows_reboot\n",
       {{"A.TXT", kText}, {"B.TXT", kText}},
       {{2, E, {"'(dch)' is no disk-change marker", "did you mean (Dch)?"}},
        {2, W, {"not a full path"}},
        {3, E, {"(app) is no macro", "did you mean (App)?"}},
        {3, W, {"'/r' is no option", "not registered"}},
        {3, W, {"not a full path"}},
        // (dch) makes File1's destination a relative path: (App)\A.TXT is never installed.
        {5, E, {"opens (App)\\A.TXT, which the script does not install"}},
        {7, E, {"opens (App)\\A.TXT, which the script does not install"}},
        {6,
         W,
         {"'(dsk)' is no place tag (tags are case-sensitive)", "Programs folder", "no check box",
          "did you mean (Dsk)?"}},
        {8, W, {"(App) stays as written", "link name"}},
        {10, W, {"'(local)' names no root", "HKEY_CURRENT_USER", "did you mean (Local)?"}},
        {12, W, {"'(str)' is no type tag", "did you mean (Str)?"}},
        {13, W, {"roots are written as tags"}},
        {14, W, {"(App) stays as written", "value name"}},
        {15, W, {"'abc' is no 32-bit integer", "0"}},
        {18, W, {"(Bin) values are not written"}},
        {20, W, {"'windows_reboot' is taken as a program", "WINDOWS_REBOOT"}},
        {20, N, {"an unattended install (SETUP /S or /PASSIVE) does not start"}}}},
      {"destinations SETUP takes as plain text",
       "[MakeFolder]\nFolder1=(app)\\BIN\nFolder2=(Ap)\\DATA\n[CopyFile]\nFile1=(Ap)\\A.TXT\n"
       "File2=C:\\Old (Data)\\A.TXT\n",
       {{"A.TXT", kText}},
       {{2, E, {"(app) is no macro (macros are case-sensitive)", "did you mean (App)?"}},
        {2, W, {"'(app)\\BIN\\' is not a full path"}},
        {3, E, {"(Ap) is no macro", "a folder named (Ap)"}},
        {3, W, {"'(Ap)\\DATA\\' is not a full path"}},
        {5, E, {"(Ap) is no macro", "a folder named (Ap)"}},
        {5, W, {"'(Ap)\\A.TXT' is not a full path"}},
        // Not at the start: part of an ordinary folder's name.
        {6, N, {"its folder C:\\Old (Data)\\ is not made by the script"}}}},
      {"entries SETUP drops and keys without their leading key",
       "[ShortCut]\nName1=(Dsk)Orphan\n[Registry]\nKey1=(Local)SOFTWARE\\V\nValue2=(Str)x\n"
       "[Relate]\nName1=vwr\nFile2=(App)\\A.TXT\n[CopyFile]\nFile1=(App)\\A.TXT\n",
       {{"A.TXT", kText}},
       {{2, W, {"Name1 has no Make1", "check box"}},
        {4, E, {"Key1 has no Name1", "drops the entry"}},
        {5, W, {"Value2 has no Key2", "ignored"}},
        {7, E, {"Name1 has no File1", "drops the association"}},
        {8, W, {"File2 has no Name2", "ignored"}}}},
      {"compressed files, their names and components",
       "[MakeFolder]\nFolder1=(App)\\BIN\n[CopyFile]\nFile1=(App)\\BIN\\VIEWER.EX_\n"
       "File2=(App)\\BIN\\NONAME.EX_\nFile3=(App)\\BIN\\PLAIN.EX_\n"
       "File4=(App)\\BIN\\BROKEN.DL_|BROKEN.DLL\nFile5=(App)\\BIN\\CTL.OC_|CTL.OCX,/R\n"
       "File6=(App)\\BIN\\NOREG.DLL,/R\nFile7=(App)\\BIN\\TEXT.DLL,/R\n"
       "File8=(App)\\BIN\\README.TXT|AUTO.EXT\nFile9=(App)\\BIN\\VIEWER.EXE\n"
       "File10=(App)\\BIN\\GONE.EX_\nFile11=(App)\\BIN\\LOST.EX_\n",
       {{"VIEWER.EX_", StoreAsSzdd(MakePe({}, false, false), 'E')},
        {"VIEWER.EXE", MakePe({}, false, false)},
        {"NONAME.EX_", StoreAsSzdd(MakePe({}, false, false), '\0')},
        {"PLAIN.EX_", MakePe({}, false, false)},
        {"BROKEN.DL_", broken},
        {"CTL.OC_", StoreAsSzdd(registering, 'X')},
        {"NOREG.DLL", MakePe({"DllCanUnloadNow"})},
        {"TEXT.DLL", kText},
        {"README.TXT", kText}},
       {{5, E, {"NONAME.EX_ records no last character", "installs it as NONAME.EX", "'|'"}},
        {6, E, {"PLAIN.EX_ ends in '_' but is not SZDD-compressed", "PLAIN.EX_"}},
        {7, E, {"BROKEN.DL_ is damaged", "ends early"}},
        {9, E, {"/R: NOREG.DLL exports no DllRegisterServer"}},
        {10, E, {"/R: TEXT.DLL is no program library"}},
        {11, W, {"AUTO.EXT is an ordinary name"}},
        {12, W, {"installs (App)\\BIN\\VIEWER.EXE again (File1"}},
        // Missing, their recorded names are unknown: nothing is said of AUTO.EXT.
        {13, E, {"GONE.EX_ is in no source folder"}},
        {14, E, {"LOST.EX_ is in no source folder"}}}},
      {"folders in the wrong order or without their parent",
       "[MakeFolder]\nFolder1=(App)\\BIN\\PLUGIN\nFolder2=(App)\\BIN\nFolder3=(App)\\DATA\\SUB\n"
       "Folder4=(Prg)\\Vendor\\Viewer\nFolder5=(App)\nFolder6=(App)\\BIN\\\nFolder7=LOGS\n"
       "Folder8=(Prg)\\Vendor\n[CopyFile]\nFile1=(App)\\LIB\\A.TXT\nFile2=(App)\\BIN\\PLUGIN\\A."
       "TXT\n"
       "File3=(Win)\\FONTS\\A.TXT\n",
       {{"A.TXT", kText}},
       {{2, E, {"(App)\\BIN\\PLUGIN\\ comes before its parent (App)\\BIN\\ (Folder2)"}},
        {4, E, {"its parent (App)\\DATA\\ is neither the target folder nor listed"}},
        {5, E, {"(Prg)\\Vendor\\Viewer\\ comes before its parent (Prg)\\Vendor\\ (Folder8)"}},
        {7, W, {"(App)\\BIN\\ is listed already, as Folder2"}},
        {8, W, {"'LOGS\\' is not a full path"}},
        {11, E, {"its folder (App)\\LIB\\ is not made", "[MakeFolder]"}},
        {13, N, {"its folder (Win)\\FONTS\\ is not made by the script", "already be on"}}}},
      {"what shortcuts, associations and the last program open",
       "[CopyFile]\nFile1=(App)\\A.TXT\n[ShortCut]\nMake1=(App)\\VIEWER.EXE\n"
       "Name1=(Sta)Viewer,(App)\\WORK\nMake2=(Win)\\NOTEPAD.EXE\nName2=(Sta)viewer\n"
       "Make3=(App)\\A.TXT\nName3=(Sta)(Dsk)Readme\nMake4=(App)\nName4=(Dsk)Folder\n"
       "[Relate]\nName1=.vwr\nFile1=(App)\\VIEWER.EXE,x\nName2=(App)ext\nFile2=(App)\\A.TXT\n"
       "Name3=VWR\nFile3=(App)\\A.TXT\n[ExecuteFile]\nFile=(App)\\SETUP2.EXE,-first\n",
       {{"A.TXT", kText}},
       {{4, E, {"opens (App)\\VIEWER.EXE, which the script does not install"}},
        {5, W, {"working folder (App)\\WORK", "target's folder"}},
        {6, W, {"same link as Make1"}},
        {9, W, {"(Dsk) in the name decides", "the Programs folder"}},
        {13, W, {"without its dot", "'..vwr'"}},
        {14, W, {"opens (App)\\VIEWER.EXE"}},
        {14, W, {"icon index 'x' is no number"}},
        {15, W, {"(App) stays as written", "association's name"}},
        {20, W, {"opens (App)\\SETUP2.EXE at the end", "failure box"}},
        {20, N, {"unattended install", "does not start (App)\\SETUP2.EXE"}}}},
      {"options the uninstall or SETUP ignore",
       "[CopyFile]\nFile1=(App)\\A.TXT,/L/C\nFile2=(App)\\B.TXT,/X\nFile3=(App)\\C.TXT,/C/R\n"
       "File4=(App)\\D.TXT,/f\n",
       {{"A.TXT", kText}, {"B.TXT", kText}, {"C.TXT", registering}, {"D.TXT", kText}},
       {{2, W, {"/C is not the first option", "',/L'", "lost"}},
        {3, W, {"unknown option '/X'"}},
        {5, W, {"'/f' is no option", "did you mean /F?"}}}},
      {"start-up values",
       "[Title]\nUnSetupKey=Vendor\\Viewer\n[Extend]\nSetupSpeed=fast\nEnabled=false\n"
       "[DefaultFolder]\nFolder=(App)\\Viewer\n[Readme]\nFile=README.TXT\n"
       "[CopyFile]\nFile1=(App)\\A.TXT\n",
       {{"A.TXT", kText}},
       {{2, W, {"'\\' in UnSetupKey"}},
        {4, W, {"'fast' is no integer", "400 ms"}},
        {5, W, {"only exactly 'False'", "'false'"}},
        {7, W, {"(App) stays as written in the initial folder"}},
        {9, W, {"README.TXT is not in the first disk's folder"}}}},
      {"a readme that is not Shift-JIS, and no program ID",
       "[Readme]\nFile=readme.txt\n[CopyFile]\nFile1=(App)\\A.TXT\n",
       {{"A.TXT", kText}, {"README.TXT", "お読みください\r\n"}},
       {{0, N, {"no [ProgramID] ID", "does not remember the target folder"}},
        {2, W, {"readme.txt is not Shift-JIS (it is UTF-8)", "garbled"}}},
       {},
       false},
      {"keys the uninstall deletes",
       "[DeleteRegistry]\nKey1=(local)SOFTWARE\\V\nKey2=(Local)\\\nKey3=(Local)SOFTWARE\\(App)\n"
       "[CopyFile]\nFile1=(App)\\A.TXT\n",
       {{"A.TXT", kText}},
       {{2, W, {"'(local)' names no root", "uninstall takes the whole text"}},
        {3, E, {"root itself", "never deletes a root"}},
        {4, W, {"(App) stays as written", "the uninstall deletes"}}}},
      {"sources on the wrong disk or on none",
       "[CopyFile]\nFile1=(App)\\A.TXT\nFile2=(App)\\MISSING.TXT\nFile3=(App)\\E.TXT\n"
       "File4=(Dch)(App)\\B.TXT\nFile5=(App)\\C.TXT\nFile6=(Dch)(App)\\F.TXT\n",
       {{"A.TXT", kText}, {"c.txt", kText}},
       {{0, W, {"asks for 3 disks, but 2 source folders were given"}},
        {3, E, {"MISSING.TXT is in no source folder", "skips it without a word"}},
        {4, E, {"E.TXT is on disk 2", "looks for it on disk 1", "mark the first file of disk 2"}},
        {5, N, {"later disk", "leaves out the free-space check"}},
        {6, E, {"C.TXT is on disk 1", "looks for it on disk 2", "skips it"}},
        {7, E, {"F.TXT is in no source folder", "first file of disk 3", "cancel the setup"}}},
       {{"B.TXT", kText}, {"E.TXT", kText}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty list of expected findings is a check too: the clean script fails if it gives any
    // finding at all.
    ExpectFindings(Check(c.script, c.files, c.secondDisk, c.withId), c.expected);
  }
}

// The publisher's folder of files as "build --files" takes it: a compressed source is the file
// the build compresses it from, looked at as it will be (its components, the name AUTO.EXT
// gets), and one the build could not make is the build's error; the folder holds every disk.
TEST(ScriptCheck, AFolderOfFilesIsCheckedAsTheBuildTakesIt) {
  // One small program serves as SETUP.EXE and as the original of several compressed sources; what
  // matters here is mostly the files' names.
  const std::string program = MakePe({}, false, false);
  // The script names compressed sources, the folder holds their originals. VIEWER.EX_ is matched
  // by VIEWER.EXE, and the shortcut to VIEWER.EXE is then no finding, because the file is
  // installed under the original's name. A.EX_ could come from A.EXE or A.EXX, so it is an error;
  // B.EX_ is there already compressed and is taken as it is. C.DL_ has one original, C.DLX, and
  // passes with AUTO.EXT.
  const Case cases[] = {
      {"originals of compressed sources, on two disks",
       "[MakeFolder]\nFolder1=(App)\\BIN\n[CopyFile]\nFile1=(App)\\BIN\\VIEWER.EX_\n"
       "File2=(App)\\BIN\\CTL.OC_|CTL.OCX,/R\nFile3=(Dch)(App)\\BIN\\HELP.TX_\n"
       "[ShortCut]\nMake1=(App)\\BIN\\VIEWER.EXE\nName1=(Sta)Viewer\n"
       "Make2=(App)\\BIN\\HELP.TXT\nName2=(Sta)Help\n",
       {{"VIEWER.EXE", program}, {"CTL.OCX", MakePe({"DllCanUnloadNow"})}, {"HELP.TXT", kText}},
       {{5, E, {"/R: CTL.OC_ exports no DllRegisterServer"}},
        {6, N, {"later disk", "free-space check"}}}},
      {"no original, several, and one compressed already",
       "[CopyFile]\nFile1=(App)\\A.EX_\nFile2=(App)\\GONE.EX_\nFile3=(App)\\B.EX_\n"
       "File4=(App)\\MISSING.TXT\nFile5=(App)\\C.DL_|AUTO.EXT\n",
       {{"A.EXE", program},
        {"A.EXX", program},
        {"B.EX_", StoreAsSzdd(program, 'E')},
        {"C.DLX", program}},
       {{2, E, {"A.EX_: several files could be its original", "after a '|'"}},
        {3, E, {"GONE.EX_: neither it nor a file to compress into it (GONE.EX?)"}},
        {5, E, {"MISSING.TXT is in no source folder"}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case, since a file left over from the case before could turn up as a
    // second original.
    DiskFolder files;
    files.Put("SETUP.EXE", program);
    for (const auto& [name, bytes] : c.files) files.Put(name, bytes);
    CheckInput input;
    input.scriptPath = files.At("SETUP.INI");
    // This is what sets the test apart from Check, which leaves filesFolder empty and would look
    // for the compressed files themselves. Here sourceFolders stays empty, and no second folder is
    // needed for the file after (Dch).
    input.filesFolder = files.Path();
    const std::string script = std::string(c.script) + "\n[ProgramID]\nID=TEST\n";
    ExpectFindings(CheckScriptBytes(platform::text::Utf8ToSjis(script), input), c.expected);
  }
}

// The same script is given in several encodings. A wrong encoding must come back as one finding
// for the whole file, without a string of further findings about the misread text.
TEST(ScriptCheck, FilesThatAreNotShiftJisAreErrors) {
  DiskFolder disk;
  disk.Put("SETUP.EXE", MakePe({}, false, false));
  disk.Put("A.TXT", kText);
  // The members are filled in order: the script's path, the source folders, the folder of files.
  // With the last two empty, A.TXT is looked for beside the script.
  CheckInput input{disk.At("SETUP.INI"), {}, {}};
  const std::string script =
      "[Title]\r\nSetup=ビューア\r\n[CopyFile]\r\nFile1=(App)\\A.TXT\r\n[ProgramID]\r\nID=T\r\n";

  ExpectFindings(CheckScriptBytes(script, input), {{0, E, {"UTF-8, not Shift-JIS", "line 2"}}});
  ExpectFindings(CheckScriptBytes("\xEF\xBB\xBF" + script, input),
                 {{0, E, {"UTF-8 with a byte-order mark"}}});
  const std::u16string wide = platform::text::Utf8ToUtf16(script);
  // UTF-16 with the low byte first: the mark FF FE, then two bytes for each unit, low half before
  // high half.
  std::string utf16 = "\xFF\xFE";
  for (const char16_t c : wide) {
    utf16 += static_cast<char>(c & 0xFF);
    utf16 += static_cast<char>(c >> 8);
  }
  ExpectFindings(CheckScriptBytes(utf16, input), {{0, E, {"UTF-16"}}});
  // Dropping the first two bytes removes just the mark. The text must still be recognised as
  // UTF-16 without it.
  ExpectFindings(CheckScriptBytes(utf16.substr(2), input), {{0, E, {"UTF-16"}}});

  // Shift-JIS with bytes that are no character of the code page, line by line.
  const std::string sjis = platform::text::Utf8ToSjis(script);
  // The counterpart to the checks above: the same text, properly converted, gives nothing, so
  // those findings came from the encoding alone.
  ExpectFindings(CheckScriptBytes(sjis, input), {});
  // Two half-width katakana are the UTF-8 bytes of "ı": Shift-JIS all the same.
  ExpectFindings(
      CheckScriptBytes("[ProgramID]\r\nID=\xC4\xB1\r\n[CopyFile]\r\nFile1=(App)\\A.TXT\r\n", input),
      {});
  // Three different faults. 0x80 follows the six bytes of "Setup=" and an A, hence column 8. 0x82
  // does start a character, but the carriage return after it cannot be a second byte; "UnSetup="
  // is eight bytes, hence column 9. The pair 0x85 0x40 is well formed but has no character
  // assigned. Unlike a wrong encoding, these are reported on their own lines.
  const std::string bad =
      "[Title]\r\nSetup=A\x80Z\r\nUnSetup=\x82\r\n[CopyFile]\r\n"
      "File1=(App)\\A.TXT\r\n[Readme]\r\nTitle=\x85\x40\r\n[ProgramID]\r\nID=T\r\n";
  ExpectFindings(CheckScriptBytes(bad, input),
                 {{2, E, {"column 8", "0x80 starts no character"}},
                  {3, E, {"column 9", "0x82 has no valid second byte"}},
                  {7, E, {"0x85 0x40 are no character of code page 932"}}});
}

TEST(ScriptCheck, AnUnreadableScriptIsOneFinding) {
  DiskFolder disk;
  const std::vector<Finding> findings = CheckScript({disk.At("NONE.INI"), {}, {}});
  // ASSERT rather than EXPECT: the lines below index the first finding, which must exist.
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].line, 0);
  EXPECT_EQ(findings[0].severity, Severity::kError);
  EXPECT_NE(findings[0].text.find("cannot read the script"), std::string::npos);
}

// Melodan's disk as make_disk.py makes it: the script in Shift-JIS with CR LF, beside SETUP.EXE,
// the readme, the compressed program (mscompress records no last character) and the help.
TEST(ScriptCheck, MelodansOwnDiskIsClean) {
  // Read in binary mode so that the platform changes no line ends; the loop below adds the
  // carriage returns itself.
  std::ifstream in(std::string(SOURCE_DIR) + "/keyboard/resources/setup/SETUP.INI",
                   std::ios::binary);
  // The extra parentheses around the first iterator keep the line from being read as the
  // declaration of a function.
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that cannot be opened leaves the text empty. Stopping here points at the path instead
  // of at findings about an empty script.
  ASSERT_FALSE(text.empty());
  std::string crlf;
  for (const char c : text) {
    // A carriage return goes before each line feed. This expects plain line feeds in the source
    // file; one that already had CR LF would end up with two carriage returns.
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  DiskFolder disk;
  disk.Put("SETUP.INI", platform::text::Utf8ToSjis(crlf));
  disk.Put("SETUP.EXE", MakePe({}, true, false));
  disk.Put("README.TXT", platform::text::Utf8ToSjis("お読みください\r\n"));
  // The '\0' means that no last character is recorded. The case with NONAME.EX_ shows that this is
  // an error when the script gives no name after a '|', so a clean result here also depends on the
  // script naming the installed files.
  disk.Put("MELODAN.EX_", StoreAsSzdd(MakePe({}, true, false), '\0'));
  disk.Put("MCONVERT.EX_", StoreAsSzdd(MakePe({}, true, false), '\0'));
  disk.Put("melodan_README.htm", "<html></html>");
  // CheckScript reads SETUP.INI from the folder, so this test also covers the reading that the
  // other clean cases skip by passing bytes.
  ExpectFindings(CheckScript({disk.At("SETUP.INI"), {disk.Path()}, {}}), {});
}

// A finding about one place of its line names its column, in bytes of the Shift-JIS line as
// compilers count them: the key, the value, or the tag or macro within it (after text in
// Japanese, after quotes the reader drops, after a marker, in the options); one about the line
// as a whole names none.
TEST(ScriptCheck, FindingsPointAtTheirPlaceInTheLine) {
  // Columns count from 1 in Shift-JIS bytes. In the options case "File2=" takes 1 to 6, the path 7
  // to 17, the comma 18 and "/C" 19 and 20, so the macro is at 21. After Japanese text, "Setup="
  // takes six bytes and the four characters two each, which puts the macro at 15; counted in UTF-8
  // it would be at 19.
  const struct {
    const char* name;
    const char* lines;  // after "[CopyFile]\nFile1=(App)\\A.TXT\n" (lines 1 and 2)
    const char* brief;  // the brief line expected among the findings
  } cases[] = {
      {"an unknown key", "Flie2=(App)\\A.TXT\n", "S.INI:3:1: error: unknown key Flie2"},
      {"an unknown key after blanks", "  Flie2=(App)\\A.TXT\n", "S.INI:3:3: error: unknown key"},
      {"a macro in another case", "File2=(app)\\B.TXT\n", "S.INI:3:7: error: (app) is no macro"},
      {"within quotes the reader drops", "File2=\"(App)\\(app)\\B.TXT\"\n",
       "S.INI:3:14: error: (app) is no macro"},
      {"after the disk-change marker", "File2=(Dch)(Ap)\\B.TXT\n",
       "S.INI:3:12: error: (Ap) is no macro"},
      {"in the options", "File2=(App)\\B.TXT,/C(App)\n",
       "S.INI:3:21: warning: (App) stays as written"},
      {"after Japanese text", "[Title]\nSetup=ビューア(App)\n",
       "S.INI:4:15: warning: (App) stays as written"},
      {"a tag", "[ShortCut]\nMake1=(App)\\A.TXT\nName1=(dsk)A\n",
       "S.INI:5:7: warning: '(dsk)' is no place tag"},
      {"a check box's tag in the name", "[ShortCut]\nMake1=(App)\\A.TXT\nName1=(Sta)A(Dsk)\n",
       "S.INI:5:13: warning: (Dsk) in the name decides"},
      {"a character no link name may hold", "[ShortCut]\nMake1=(App)\\A.TXT\nName1=(Sta)A?B\n",
       "S.INI:5:13: warning: the link name"},
      {"a registry root written out", "[Registry]\nKey1=HKEY_LOCAL_MACHINE\\Soft\n",
       "S.INI:4:6: warning: roots are written as tags"},
      {"a key that is a root", "[Registry]\nKey1=(Local)\n",
       "S.INI:4:6: error: the key is a root itself"},
      {"a number that is none", "[Registry]\nKey1=(Cuser)Soft\nName1=N\nValue1=(Dwd)12x\n",
       "S.INI:6:13: warning: '12x' is no 32-bit integer"},
      {"a binary value", "[Registry]\nKey1=(Cuser)Soft\nName1=N\nValue1=(Bin)00\n",
       "S.INI:6:8: warning: (Bin) values are not written"},
      {"a root the uninstall would delete", "[DeleteRegistry]\nKey1=(Class)\n",
       "S.INI:4:6: error: the key is a root itself"},
      {"the line as a whole", "File2=(App)\\A.TXT\n", "S.INI:3: warning: installs (App)\\A.TXT"},
  };
  DiskFolder disk;
  disk.Put("SETUP.EXE", MakePe({}, false, false));
  disk.Put("A.TXT", kText);
  disk.Put("B.TXT", kText);
  // The cases share one folder because nothing in the loop writes to it.
  const CheckInput input{disk.At("SETUP.INI"), {}, {}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case's lines must end in a line break, since the [ProgramID] header is joined straight
    // on to them.
    const std::string script =
        std::string("[CopyFile]\nFile1=(App)\\A.TXT\n") + c.lines + "[ProgramID]\nID=TEST\n";
    const std::string brief =
        FormatBrief("S.INI", CheckScriptBytes(platform::text::Utf8ToSjis(script), input));
    // A line break before both strings ties the expected text to the start of a line, while its
    // end stays open, so a case need give only the beginning of the message. Other findings may
    // stand beside it; this test asks only for the place of one.
    EXPECT_NE(("\n" + brief).find(std::string("\n") + c.brief), std::string::npos) << brief;
  }
}

TEST(ScriptCheck, FindingsPrintForCompilersAndForPeople) {
  const std::vector<Finding> findings = {{Severity::kError, 0, "whole"},
                                         {Severity::kWarning, 2, "two", 7},
                                         {Severity::kNote, 4, "four"},
                                         {Severity::kError, 4, "again"}};
  EXPECT_EQ(FormatBrief("S.INI", findings),
            "S.INI: error: whole\nS.INI:2:7: warning: two\nS.INI:4: note: four\n"
            "S.INI:4: error: again\n");
  const std::string script = platform::text::Utf8ToSjis(
      "[Title]\r\nSetup=ビューア\r\n[CopyFile]\r\nFile1=(App)\\A.TXT\r\n");
  const std::string people = FormatForPeople("S.INI", findings, QuoteLines(script));
  EXPECT_EQ(people,
            "S.INI: 2 errors, 1 warning, 1 note\n"
            "\nthe whole file\n  error: whole\n"
            "\n[Title]\n  line 2: warning: two\n      | Setup=ビューア\n"
            "\n[CopyFile]\n  line 4: note: four\n  line 4: error: again\n"
            "      | File1=(App)\\A.TXT\n");
  // Without findings the summary is one line of words instead of three zero counts, and no quoted
  // lines are needed.
  EXPECT_EQ(FormatForPeople("S.INI", {}, {}), "S.INI: no findings\n");
}

}  // namespace
