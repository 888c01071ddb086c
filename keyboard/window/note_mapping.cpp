/*
 * Converts a mouse position on a five-octave picture to a note and velocity, and a note back to
 * its rectangle. NoteAt and TouchVelocity depend on the same 22/35 boundary between the zones, so
 * a change to one needs the other.
 */
#include "keyboard/window/note_mapping.h"

#include <algorithm>

namespace melodan {

KeyboardGeometry GeometryFor(int width) {
  const int octave = std::max(1, width / 5);
  // The semitone width is rounded to the nearest pixel: an octave of 140 gives (140 + 8) / 12 =
  // 12, where plain division gives 11.
  return {octave, std::max(1, octave / 7), std::max(1, (octave + octave % 12) / 12)};
}

bool InLowerZone(int y, int height) { return 35 * y > 22 * height; }

std::optional<int> NoteAt(int x, int y, int width, int height) {
  if (x < 0 || y < 0 || x >= width || y >= height) return std::nullopt;
  const KeyboardGeometry g = GeometryFor(width);
  const int octave = x / g.octaveWidth;
  const int inOctave = x - octave * g.octaveWidth;
  int semitone;
  if (InLowerZone(y, height)) {
    // At width 720 an octave is 144 and a white key 20, so pixel 143 gives 7, past the table's
    // last index.
    semitone = kWhiteKeySemitones[std::min(inOctave / g.whiteKeyWidth, 6)];
  } else {
    semitone = inOctave / g.semitoneWidth;
  }
  return kLowestNote + 12 * octave + semitone;
}

int TouchVelocity(int note, int y, int height) {
  constexpr bool kBlack[12] = {false, true,  false, true,  false, false,
                               true,  false, true,  false, true,  false};
  int length = height;
  if (kBlack[((note % 12) + 12) % 12]) {
    // The first row of the lower zone: the smallest y with 35 y > 22 H.
    length = 22 * height / 35 + 1;
  }
  // A single row would make the divisor below zero.
  if (length <= 1) return 127;
  const int row = std::clamp(y, 0, length - 1);
  // At height 70 a black key has 45 rows: row 0 gives 1, row 22 gives 64, row 44 gives 127.
  return 1 + 126 * row / (length - 1);
}

std::optional<KeyRect> KeyRectFor(int note, int width, int height) {
  if (note < kLowestNote || note >= kLowestNote + 60) return std::nullopt;
  // In the pixels of the full-size drawing (700 × 70), then scaled to the picture.
  constexpr int kWhiteIndex[12] = {0, -1, 1, -1, 2, 3, -1, 4, -1, 5, -1, 6};
  constexpr int kBlackLeft[12] = {0, 12, 0, 36, 0, 0, 72, 0, 96, 0, 119, 0};
  const int octave = (note - kLowestNote) / 12;
  const int semitone = (note - kLowestNote) % 12;
  KeyRect full;
  if (kWhiteIndex[semitone] >= 0) {
    full = {140 * octave + 20 * kWhiteIndex[semitone] + 2, 46, 17, 21};
  } else {
    full = {140 * octave + kBlackLeft[semitone] + 2, 2, 8, 40};
  }
  // Scaling both edges, not the width, rounds a shared edge alike for both neighbours.
  const int right = full.left + full.width;
  const int bottom = full.top + full.height;
  const int left = full.left * width / 700;
  const int top = full.top * height / 70;
  return KeyRect{left, top, std::max(1, right * width / 700 - left),
                 std::max(1, bottom * height / 70 - top)};
}

}  // namespace melodan
