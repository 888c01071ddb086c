// The computer keyboard's map as a table: every key of both rows, by its place, at every shift,
// and the edges of the drawn keyboard.

#include "keyboard/performance/key_map.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using melodan::performance::NoteForKey;

struct Row {
  const char* keys;  // as printed on a US keyboard, one character per key
  std::uint16_t scanCodes[17];
  int firstNote;
};

// Set 1 make codes of the keys' places.
const Row kRows[] = {
    {"ZSXDCVGBHNJM,L.;/",
     {0x2C, 0x1F, 0x2D, 0x20, 0x2E, 0x2F, 0x22, 0x30, 0x23, 0x31, 0x24, 0x32, 0x33, 0x26, 0x34,
      0x27, 0x35},
     60},
    {"Q2W3ER5T6Y7UI9O0P",
     {0x10, 0x03, 0x11, 0x04, 0x12, 0x13, 0x06, 0x14, 0x07, 0x15, 0x08, 0x16, 0x17, 0x0A, 0x18,
      0x0B, 0x19},
     72},
};

TEST(KeyMap, BothRowsPlayChromaticallyAtEveryShiftWithinTheKeyboard) {
  for (const Row& row : kRows) {
    for (int shift = -3; shift <= 3; ++shift) {
      for (int i = 0; i < 17; ++i) {
        SCOPED_TRACE(std::string(1, row.keys[i]) + " shift " + std::to_string(shift));
        const auto key = NoteForKey(row.scanCodes[i], shift);
        const int note = row.firstNote + i + 12 * shift;
        EXPECT_TRUE(key.noteKey);
        EXPECT_EQ(key.note, note);
        EXPECT_EQ(key.playable, note >= 48 && note <= 107);
      }
    }
  }
}

TEST(KeyMap, EdgesOfTheKeyboardAndKeysThatPlayNothing) {
  // The lowest and highest notes that any key reaches are the keyboard's own ends.
  EXPECT_EQ(NoteForKey(0x2C, -1).note, 48);  // Z one octave down
  EXPECT_FALSE(NoteForKey(0x2C, -2).playable);
  EXPECT_TRUE(NoteForKey(0x10, -2).playable);  // Q two down: 48
  EXPECT_EQ(NoteForKey(0x17, 2).note, 108);    // I two up: one past the end
  EXPECT_FALSE(NoteForKey(0x17, 2).playable);
  EXPECT_TRUE(NoteForKey(0x16, 2).playable);  // U two up: 107
  EXPECT_TRUE(NoteForKey(0x35, 2).playable);  // / two up: 100
  // Keys beside the rows, and extended keys with the same low byte, play nothing.
  for (std::uint16_t code : {0x01, 0x02, 0x0C, 0x1E, 0x28, 0x36, 0x39, 0x1C, 0x133, 0x149}) {
    SCOPED_TRACE(code);
    EXPECT_FALSE(NoteForKey(code, 0).noteKey);
  }
}

}  // namespace
