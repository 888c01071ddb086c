// The note mapping of the drawn keyboard and the record's line format.

#include "keyboard/record/record_format.h"

#include <gtest/gtest.h>

#include "keyboard/window/note_mapping.h"
#include "platform/core/text.h"

namespace {

using namespace melodan;

// Covers two separate things: NoteAt and GeometryFor, which turn a position on the drawn keyboard
// into a note, and the record functions, which write, parse and store the lines of a record.
// Record lines are handled as UTF-8 strings in memory and become Shift-JIS only in the bytes of a
// file. The tests share no state, so each can run alone.
TEST(NoteMapping, PressPositionsGiveTheNotesOfBothSizes) {
  struct Case {
    int x, y, w, h, note;
  };
  // At width 700 an octave spans 140 columns, so x 139 is still 59 and x 140 is 60. The upper zone
  // divides by the semitone width: 40 / 12 is 3, giving 51, while one row lower the white keys
  // give 52.
  const Case cases[] = {
      {0, 0, 700, 70, 48},     {15, 10, 700, 70, 49},   {15, 60, 700, 70, 48},
      {139, 60, 700, 70, 59},  {140, 60, 700, 70, 60},  {699, 0, 700, 70, 107},
      {699, 69, 700, 70, 107}, {30, 44, 700, 70, 50},   {30, 45, 700, 70, 50},
      {40, 44, 700, 70, 51},   {40, 45, 700, 70, 52},    // upper zone ends at row 44
      {85, 10, 448, 44, 60},                             // upper column 12 is the next octave's C
      {80, 40, 448, 44, 59},   {446, 40, 448, 44, 108},  // beyond five whole octaves
      {10, 27, 448, 44, 49},   {10, 28, 448, 44, 48},    // zone boundary at size 64
      {87, 40, 448, 44, 59},  // white-key index 7 (84..88) plays the octave's B
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " on " << c.w << "x" << c.h);
    EXPECT_EQ(NoteAt(c.x, c.y, c.w, c.h), c.note);
  }
  EXPECT_EQ(GeometryFor(448).semitoneWidth, 7);
}

// A captured press can come from anywhere: no position outside the picture reads past the
// white-key table or makes a note, and every position inside gives a note of the keyboard.
TEST(NoteMapping, OnlyPositionsOnThePictureGiveNotes) {
  for (const auto& [w, h] : {std::pair{700, 70}, std::pair{448, 44}, std::pair{543, 54}}) {
    SCOPED_TRACE(testing::Message() << w << "x" << h);
    // Positions just past each edge come with far ones. Integer division truncates toward zero, so
    // a small negative x divided by a key width gives 0 and could pass for the first key.
    for (const auto& [x, y] : {std::pair{-1, 60}, std::pair{-20, h - 1}, std::pair{-500, 0},
                               std::pair{w, 10}, std::pair{w + 500, h - 1}, std::pair{10, -1},
                               std::pair{10, h}, std::pair{-30000, 30000}}) {
      EXPECT_EQ(NoteAt(x, y, w, h), std::nullopt) << x << "," << y;
    }
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const std::optional<int> note = NoteAt(x, y, w, h);
        // An assertion rather than an expectation, so that a broken mapping stops at the first bad
        // position instead of reporting thousands. The check for a value comes before the
        // dereference.
        ASSERT_TRUE(note && *note >= 48 && *note <= 108) << x << "," << y;
      }
    }
  }
  EXPECT_EQ(GeometryFor(700).semitoneWidth, 12);
}

TEST(RecordFormat, NoteLinesCarryFiveDigitsAndTheNameComment) {
  EXPECT_EQ(record::NoteOnLine(60), "noteon_=00060 . ド       オクタ=3");
  EXPECT_EQ(record::NoteOnLine(61), "noteon_=00061 . ド＃     オクタ=3");
  EXPECT_EQ(record::NoteOnLine(66), "noteon_=00066 . ファ＃   オクタ=3");
  EXPECT_EQ(record::NoteOnLine(108), "noteon_=00108 . ド       オクタ=7");
  EXPECT_EQ(record::NoteOffLine(48), "noteoff=00048");
  // Below 10 too, so that the number still fills bytes 9–13 and playback reads it.
  EXPECT_EQ(record::NoteOnLine(5), "noteon_=00005 . ファ     オクタ=-2");
  EXPECT_EQ(record::Parse(record::NoteOnLine(5)).value, 5);
  EXPECT_EQ(record::NoteOffLine(0), "noteoff=00000");
  EXPECT_EQ(record::SettingLine(record::kDevice, -1), "mididrv=-1");
  // In Shift-JIS the name entry is six bytes, so "オクタ" lines up.
  EXPECT_EQ(platform::text::Utf8ToSjis(record::NoteOnLine(66)).find("   \x83\x49"), 22u);
}

// The key is the first eight bytes and the number the next five at most: "timer1_=123456" gives
// 12345. Leading blanks are accepted but trailing characters are not, so a two-digit number
// followed by its name comment fails. In "noteon__=00060" the number field begins at the equals
// sign and fails as well.
TEST(RecordFormat, OnlyBytesNineToThirteenAreTheNumber) {
  struct Case {
    const char* line;
    const char* key;
    bool ok;
    int value;
  };
  const Case cases[] = {
      {"timer1_=123456", "timer1_=", true, 12345}, {"channel=5", "channel=", true, 5},
      {"channel=   5", "channel=", true, 5},       {"channel=5 ", "channel=", false, 0},
      {"noteon_=60", "noteon_=", true, 60},        {"noteon_=60 . ド", "noteon_=", false, 0},
      {"noteon__=00060", "noteon__", false, 0},    {"", "", false, 0},
      {"mididrv=-1", "mididrv=", true, -1},        {"timer2_=", "timer2_=", false, 0},
      {"vel____=+7", "vel____=", true, 7},         {"noteon_=00060 . ド", "noteon_=", true, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const record::ParsedLine parsed = record::Parse(c.line);
    EXPECT_EQ(parsed.key, c.key);
    EXPECT_EQ(parsed.ok, c.ok);
    if (c.ok) {
      EXPECT_EQ(parsed.value, c.value);
    }
  }
  // The raw five bytes stay available even when they do not parse as a number.
  EXPECT_EQ(record::Parse("noteon_=60 . ド").numberText, "60 . ");
}

// A case-sensitive prefix test: text after the word is accepted, a shortened word is not.
TEST(RecordFormat, FirstLineCheck) {
  EXPECT_TRUE(record::IsRecordFirstLine("yumekazeoto"));
  EXPECT_TRUE(record::IsRecordFirstLine("yumekazeoto and more"));
  EXPECT_FALSE(record::IsRecordFirstLine("Yumekazeoto"));
  EXPECT_FALSE(record::IsRecordFirstLine("yumekazeot"));
  EXPECT_FALSE(record::IsRecordFirstLine(""));
}

TEST(RecordFormat, FilesAreShiftJisWithCrLfAndReadBackTheSame) {
  const std::vector<std::string> lines = {"yumekazeoto", "mididrv=0", record::NoteOnLine(60), ""};
  const std::string bytes = record::FileFromLines(lines);
  EXPECT_EQ(bytes.substr(0, 13), "yumekazeoto\r\n");
  // Each line gets its own line end, the empty last one included. That second CR LF is what lets
  // the empty line survive reading back.
  EXPECT_EQ(bytes.substr(bytes.size() - 4), "\r\n\r\n");
  EXPECT_EQ(record::LinesFromFile(bytes), lines);
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> lines;
  };
  // Bytes that cannot be kept as text read as U+FFFD, written here as its three UTF-8 bytes. The
  // NUL case gives its length explicitly, since a plain literal would end at the NUL, and its
  // expected text is split because "b" would otherwise extend the hex escape.
  const Case cases[] = {
      {"no final line end", "a\r\nb", {"a", "b"}},
      {"LF only", "a\nb\n", {"a", "b"}},
      {"CR only", "a\rb\r", {"a", "b"}},
      {"empty line kept", "a\r\n\r\nb\r\n", {"a", "", "b"}},
      {"empty file", "", {}},
      {"NUL byte",
       std::string("a\0b", 3),
       {"a\xEF\xBF\xBD"
        "b"}},
      {"not Shift-JIS", "\x81", {"\xEF\xBF\xBD"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(record::LinesFromFile(c.bytes), c.lines);
  }
}

TEST(RecordFormat, HelpTextHasItsSixtySixLines) {
  const auto& help = record::HelpText();
  // Must stop the test on a mismatch, as the checks below index up to 65.
  ASSERT_EQ(help.size(), 66u);
  EXPECT_EQ(help[0], "［演奏記録のキーワードとその説明］");
  EXPECT_EQ(help[24], " ");
  EXPECT_EQ(help[65], "  して下さい。");
}

}  // namespace
