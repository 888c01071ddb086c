// The disk-change marker written into a script's bytes: read back by the program's own reader,
// the value starts with it, and every other byte is the author's.

#include "setup/package/script_markers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "setup/install/script/script_reader.h"

namespace {

using namespace setup::package;

struct MarkerCase {
  const char* script;
  std::vector<int> lines;
  const char* expected;
  std::vector<const char*> markedKeys;  // of [CopyFile], read back with the marker first
};

const MarkerCase kCases[] = {
    {"[CopyFile]\r\nFile1=A.EX_\r\nFile2=B.TXT\r\n",
     {3},
     "[CopyFile]\r\nFile1=A.EX_\r\nFile2=(Dch)B.TXT\r\n",
     {"File2"}},
    // After the blanks that follow "=", inside quotes around the whole value.
    {"[CopyFile]\nFile1 =  A.TXT \nFile2=\"B C.TXT\"\n",
     {2, 3},
     "[CopyFile]\nFile1 =  (Dch)A.TXT \nFile2=\"(Dch)B C.TXT\"\n",
     {"File1", "File2"}},
    // A lone quote is part of the value.
    {"[CopyFile]\nFile1='A.TXT\n", {2}, "[CopyFile]\nFile1=(Dch)'A.TXT\n", {"File1"}},
    // Lines without a value, or beyond the file, stay as they are.
    {"[CopyFile]\nFile1\n", {2, 9, 0}, "[CopyFile]\nFile1\n", {}},
    // Shift-JIS text before the value is kept byte for byte.
    {"[CopyFile]\r\n; \x83\x65\x83\x58\x83\x67\r\nFile1=(App)\\\x83\x65.EX_|X.EXE,/R\r\n",
     {3},
     "[CopyFile]\r\n; \x83\x65\x83\x58\x83\x67\r\nFile1=(Dch)(App)\\\x83\x65.EX_|X.EXE,/R\r\n",
     {"File1"}},
};

TEST(WithDiskMarkers, PutsTheMarkerWhereTheReaderSeesTheValueStart) {
  for (const MarkerCase& c : kCases) {
    std::vector<Finding> ignored;
    const ScriptLayout layout = ReadLayout(c.script, ignored);
    const std::string marked = WithDiskMarkers(c.script, layout, c.lines);
    EXPECT_EQ(marked, c.expected) << c.script;
    const setup::ScriptReader before = setup::ScriptBytesReader(c.script);
    const setup::ScriptReader after = setup::ScriptBytesReader(marked);
    for (const char* key : c.markedKeys) {
      EXPECT_EQ(after("CopyFile", key), "(Dch)" + before("CopyFile", key)) << c.script;
    }
  }
}

}  // namespace
