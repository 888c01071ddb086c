#include "keyboard/window/note_mapping.h"

#include <algorithm>

namespace melodan {

KeyboardGeometry GeometryFor(int width) {
  const int octave = std::max(1, width / 5);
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
    semitone = kWhiteKeySemitones[std::min(inOctave / g.whiteKeyWidth, 6)];
  } else {
    semitone = inOctave / g.semitoneWidth;
  }
  return kLowestNote + 12 * octave + semitone;
}

}  // namespace melodan
