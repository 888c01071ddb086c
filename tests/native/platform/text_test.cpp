// Text conversion at the borders: Shift-JIS byte counts of the program's texts, round trips,
// and what happens to bytes that are not text.

#include "platform/core/text.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::text;

TEST(Text, EveryNoteNameIsSixBytesInShiftJis) {
  const char* names[] = {"ド    ", "ド＃  ", "レ    ", "レ＃  ", "ミ    ", "ファ  ",
                         "ファ＃", "ソ    ", "ソ＃  ", "ラ    ", "ラ＃  ", "シ    "};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    const std::string sjis = Utf8ToSjis(name);
    EXPECT_EQ(sjis.size(), 6u);
    EXPECT_EQ(SjisToUtf8(sjis), name);
  }
}

TEST(Text, ShiftJisBytesAreThoseOfCodePage932) {
  EXPECT_EQ(Utf8ToSjis("ド"), "\x83\x68");
  EXPECT_EQ(Utf8ToSjis("ソ"), "\x83\x5C");  // second byte is the ASCII backslash
  EXPECT_EQ(Utf8ToSjis("～"), "\x81\x60");  // full-width tilde, as Windows maps it
  EXPECT_EQ(Utf8ToSjis("yumekazeoto"), "yumekazeoto");
  EXPECT_EQ(SjisToUtf8("\xB1\xB2"), "ｱｲ");  // half-width katakana are single bytes
}

TEST(Text, Utf16RoundTripsIncludingSurrogatePairs) {
  const std::string texts[] = {"", "ＭＩＤＩデバイス選択", "-> gMpdMidiOut1", "𝄞 clef"};
  for (const std::string& t : texts) {
    SCOPED_TRACE(t);
    EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(t)), t);
  }
  EXPECT_EQ(Utf8ToUtf16("𝄞").size(), 2u);
  EXPECT_EQ(Utf8ToUtf16("ド"), std::u16string(u"\u30C9"));
}

TEST(Text, InvalidInputIsReplacedNotDropped) {
#ifndef _WIN32
  // The platform's own converter gives characters of its choosing for these ("・", U+F8F0).
  EXPECT_EQ(SjisToUtf8("a\x81"), "a\xEF\xBF\xBD");  // truncated double-byte character
  EXPECT_EQ(SjisToUtf8("\xA0z"), "\xEF\xBF\xBDz");  // byte unused in code page 932
#endif
  EXPECT_EQ(Utf8ToSjis("a\xFF"
                       "b"),
            "a?b");                     // not UTF-8
  EXPECT_EQ(Utf8ToSjis("é€😀"), "???");  // no place in code page 932
  EXPECT_EQ(Utf8ToUtf16("\xC3"), std::u16string(u"\uFFFD"));
  EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");  // lone half
}

TEST(Text, BrokenUtf8NeverSwallowsTheCharactersBehindIt) {
  EXPECT_EQ(Utf8ToSjis("a\xEB\r\nb"), "a?\r\nb");  // a three-byte start without its rest
  EXPECT_EQ(Utf8ToUtf16("\xE3\x81x"), std::u16string(u"\uFFFDx"));
  EXPECT_EQ(Utf8ToSjis("\xF0\x9F"), "?");  // cut at the end of the text
}

// Nothing changes silently on its way into Shift-JIS: no character becomes another by likeness
// ("é" to "e") or by sharing its byte ("¥" to the backslash, "‾" to the tilde).
TEST(Text, CharactersTheCodePageCannotHoldAreReportedNeverReplacedByOthers) {
  const struct {
    const char* text;
    const char* bytes;
    const char* unheld;
  } cases[] = {
      {"C:\\¥Apps\\", "C:\\?Apps\\", "¥"},
      {"Café Crème", "Caf? Cr?me", "éè"},
      {"‾~", "?~", "‾"},
      {"é¥é", "???", "é¥"},
      {"表示＼～￥", "\x95\x5C\x8E\xA6\x81\x5F\x81\x60\x81\x8F", ""},
      {"plain", "plain", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const SjisText sjis = ToSjis(c.text);
    EXPECT_EQ(sjis.bytes, c.bytes);
    EXPECT_EQ(sjis.unheld, c.unheld);
    EXPECT_EQ(sjis.Complete(), std::string(c.unheld).empty());
    EXPECT_EQ(Utf8ToSjis(c.text), c.bytes);
  }
}

}  // namespace

namespace {

TEST(Text, WellFormedUtf8) {
  struct Case {
    const char* bytes;
    bool wellFormed;
  };
  for (const Case& c :
       {Case{"", true}, Case{"abc", true}, Case{"Sp\xC3\xA5r", true}, Case{"\xE3\x83\x94", true},
        Case{"\xF0\x9D\x84\x9E", true}, Case{"\x83\x73\x83\x41", false},  // Shift-JIS
        Case{"\xC3", false}, Case{"\x80", false}, Case{"\xC0\xAF", false},
        Case{"\xE0\x80\xAF", false}, Case{"\xED\xA0\x80", false}, Case{"\xF4\x90\x80\x80", false},
        Case{"\xF5\x80\x80\x80", false}}) {
    EXPECT_EQ(platform::text::IsWellFormedUtf8(c.bytes), c.wellFormed) << c.bytes;
  }
}

}  // namespace
