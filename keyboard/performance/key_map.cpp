#include "keyboard/performance/key_map.h"

#include <array>

namespace melodan::performance {

namespace {

struct KeyPlace {
  std::uint16_t scanCode;
  int note;
};

// Set 1 make codes of the keys' places (those of a US keyboard's Z S X … / and Q 2 W … P).
constexpr std::array<KeyPlace, 34> kKeyPlaces{{
    {0x2C, 60},
    {0x1F, 61},
    {0x2D, 62},
    {0x20, 63},
    {0x2E, 64},
    {0x2F, 65},
    {0x22, 66},
    {0x30, 67},
    {0x23, 68},
    {0x31, 69},
    {0x24, 70},
    {0x32, 71},
    {0x33, 72},
    {0x26, 73},
    {0x34, 74},
    {0x27, 75},
    {0x35, 76},  // Z S X D C V G B H N J M , L . ;
                 // /
    {0x10, 72},
    {0x03, 73},
    {0x11, 74},
    {0x04, 75},
    {0x12, 76},
    {0x13, 77},
    {0x06, 78},
    {0x14, 79},
    {0x07, 80},
    {0x15, 81},
    {0x08, 82},
    {0x16, 83},
    {0x17, 84},
    {0x0A, 85},
    {0x18, 86},
    {0x0B, 87},
    {0x19, 88},  // Q 2 W 3 E R 5 T 6 Y 7 U I 9 O 0
                 // P
}};

}  // namespace

std::optional<int> UnshiftedKeyNote(std::uint16_t scanCode) {
  for (const KeyPlace& place : kKeyPlaces) {
    if (place.scanCode == scanCode) return place.note;
  }
  return std::nullopt;
}

KeyNote NoteForKey(std::uint16_t scanCode, int octaveShift) {
  const std::optional<int> base = UnshiftedKeyNote(scanCode);
  if (!base) return {};
  const int note = *base + 12 * octaveShift;
  return {true, note >= kKeyboardLowest && note <= kKeyboardHighest, note};
}

}  // namespace melodan::performance
