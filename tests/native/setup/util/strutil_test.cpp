// The setup program's string and path utilities, and the locale mapping they use.

#include "setup/util/strutil.h"

#include <gtest/gtest.h>

#include "setup/util/path_macro.h"

namespace {

using namespace setup;

TEST(SetupStrings, LeftAndRightPartCountBytesWithoutSplittingCharacters) {
  struct Case {
    const char* s;
    int n;
    const char* left;
    const char* right;
  };
  const Case cases[] = {
      {"ABC", 0, "", ""},        {"ABC", 5, "ABC", "ABC"}, {"ABC", -1, "", ""},
      {"ABC", 1, "A", "C"},      {"ABC", 3, "ABC", "ABC"}, {"ABC", 7, "ABC", "ABC"},
      {"", 0, "", ""},           {"aソb", 2, "a", "b"},  // ソ is three bytes: never cut
      {"aソb", 4, "aソ", "ソb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.s << ", " << c.n);
    EXPECT_EQ(LeftPart(c.s, c.n), c.left);
    EXPECT_EQ(RightPart(c.s, c.n), c.right);
  }
}

TEST(SetupStrings, LeftPartInShiftJisCountsTheBytesOfTheScriptsEncoding) {
  struct Case {
    const char* s;
    int n;
    const char* left;
    std::size_t length;  // of all of s in Shift-JIS
  };
  const Case cases[] = {
      {"ABC", 2, "AB", 3},
      {"ABC", 0, "", 3},
      {"ABC", -1, "", 3},
      {"", 3, "", 0},
      {"(ｱｲｳ)X", 5, "(ｱｲｳ)", 6},     // half-width katakana: one byte each
      {"(ソフト)X", 5, "(ソフ", 9},  // other Japanese characters: two bytes each
      {"(ソフト)X", 4, "(ソ", 9},    // never half a character
      {"表", 1, "", 2},
      {"a\xE3\x83"
       "b",
       2, "a\xE3\x83", 3},         // a broken character counts as one "?"
      {"\x80\x80", 1, "\x80", 2},  // and so does each stray continuation byte
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.s << ", " << c.n);
    EXPECT_EQ(LeftPartInShiftJis(c.s, c.n), c.left);
    EXPECT_EQ(ShiftJisLength(c.s), c.length);
  }
}

TEST(SetupStrings, BackslashesAtTheEndsOfPaths) {
  struct Case {
    const char* path;
    const char* side;
    const char* added;
    const char* removed;
  };
  const Case cases[] = {
      {"C:\\WINDOWS", "B", "C:\\WINDOWS\\", "C:\\WINDOWS"},
      {"C:\\WINDOWS\\", "B", "C:\\WINDOWS\\", "C:\\WINDOWS"},
      {"Foo", "Top", "\\Foo", "Foo"},
      {"Foo", "b", "Foo", "Foo"},  // the side is case-sensitive
      {"", "B", "\\", ""},
      {"", "T", "\\", ""},
      {"\\Foo\\", "T", "\\Foo\\", "Foo\\"},
      {"\\Foo\\", "B", "\\Foo\\", "\\Foo"},
      {"C:\\\\", "B", "C:\\\\", "C:\\"},  // one backslash removed
      {"Foo", "", "Foo", "Foo"},
      // In Shift-JIS the last byte of "ソ" is 0x5C; in UTF-8 it is no backslash.
      {"C:\\ソ", "B", "C:\\ソ\\", "C:\\ソ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.path << ", " << c.side);
    EXPECT_EQ(AddBackslash(c.path, c.side), c.added);
    EXPECT_EQ(RemoveBackslash(c.path, c.side), c.removed);
  }
}

TEST(SetupStrings, MapStringUpperCaseAndFullWidth) {
  struct Case {
    const char* s;
    std::uint32_t flags;
    const char* mapped;
  };
  const Case cases[] = {
      {"setup.ini", kLcmapUppercase, "SETUP.INI"},
      {"", kLcmapUppercase, ""},
      {"", kLcmapFullwidth, ""},
      {"Abc5", kLcmapFullwidth, "Ａｂｃ５"},
      {"ａｂｃ ñ", kLcmapUppercase, "ＡＢＣ Ñ"},
      {"ﾌｧｲﾙ ｶﾞ ﾊﾟ ｯﾞ", kLcmapFullwidth, "ファイル　ガ　パ　ッ゛"},
      // The Japanese locale keeps the backslash (CP932's yen sign) as it is.
      {"c:\\dir", kLcmapUppercase | kLcmapFullwidth, "Ｃ：\\ＤＩＲ"},
      {"漢字", kLcmapUppercase | kLcmapFullwidth, "漢字"},
      {"x\xFFy", kLcmapUppercase, "X\xFFY"},  // bytes that are not UTF-8 pass through
      {"abc", 0x1, "abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.s);
    EXPECT_EQ(MapString(c.s, c.flags), c.mapped);
  }
}

TEST(SetupStrings, ReplaceMacroInsertsTheFolderWithOneBackslash) {
  struct Case {
    const char* text;
    const char* macro;
    const char* folder;
    const char* result;
  };
  const Case cases[] = {
      {"(Prg)\\Foo\\A.EXE", "(Prg)", "C:\\Program Files", "C:\\Program Files\\Foo\\A.EXE"},
      {"(Prg)Foo", "(Prg)", "C:\\Program Files", "C:\\Program Files\\Foo"},
      {"(Prg)", "(Prg)", "C:\\Program Files", "C:\\Program Files\\"},
      {"(Prg)A", "(Prg)", "C:\\Program Files", "C:\\Program Files\\A"},
      {"X(Sys)Y(Sys)", "(Sys)", "C:\\WINDOWS\\SYSTEM\\",
       "XC:\\WINDOWS\\SYSTEM\\YC:\\WINDOWS\\SYSTEM\\"},
      {"(prg)\\Foo", "(Prg)", "C:\\Program Files", "(prg)\\Foo"},
      {"(Prg)\\Foo", "(Prg)", "", "\\Foo"},
      {"(Prg)\\Foo", "", "C:\\X", "(Prg)\\Foo"},
      // A folder holding the macro is inserted once: the search goes on behind it.
      {"(App)\\a;(App)", "(App)", "D:\\(App)", "D:\\(App)\\a;D:\\(App)\\"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ReplaceMacro(c.text, c.macro, c.folder), c.result);
  }
}

}  // namespace
