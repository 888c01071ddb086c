#pragma once
// From a press position on the drawn keyboard to a note number: arithmetic on the position and
// the picture's current size only, no hit-testing against the drawing.

#include <optional>

namespace melodan {

inline constexpr int kLowestNote = 48;  // the C of the leftmost octave
inline constexpr int kWhiteKeySemitones[7] = {0, 2, 4, 5, 7, 9, 11};

struct KeyboardGeometry {
  int octaveWidth;
  int whiteKeyWidth;
  int semitoneWidth;
};

KeyboardGeometry GeometryFor(int width);
// True when row y of a picture of the given height is in the lower (white keys only) zone.
bool InLowerZone(int y, int height);
// The note for a press at (x, y) on a picture of width × height. Presses in the last few
// pixels of an octave's lower zone, beyond its seven whole white keys, play the octave's B.
// A position outside the picture is no key and gives no note: the picture keeps the mouse from
// a left press to its release, so a middle press while the left button is held can arrive from
// anywhere on the screen.
std::optional<int> NoteAt(int x, int y, int width, int height);

// The velocity of a press at row y on `note`'s key when velocity follows the touch: 1 at the
// key's back edge to 127 at its front edge, over the key's length (a black key ends where the
// lower zone begins, a white key at the picture's bottom).
int TouchVelocity(int note, int y, int height);

// Where a key of the drawing lies on a picture of width × height, for drawing it pressed: the
// lower part of a white key (below the black keys), or a black key. Nothing for a note that
// is not drawn.
struct KeyRect {
  int left, top, width, height;
};
std::optional<KeyRect> KeyRectFor(int note, int width, int height);

}  // namespace melodan
