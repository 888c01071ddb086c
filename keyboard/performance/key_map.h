#pragma once
// Playing from the computer keyboard: which key plays which note, by the key's place on the
// keyboard (its scan code), so that QWERTY, AZERTY and QWERTZ keyboards play from the same
// places. The letter row Z X C V B N M , . / plays the white keys from C4 (60) upwards and the row
// above it (S D G H J L ;) the black keys between them; the row Q W E R T Y U I O P plays the
// white keys from C5 (72) and the digit row above it the black keys. The octave shift moves
// both rows by whole octaves; a note outside the drawn keyboard (48 to 107) plays nothing.

#include <cstdint>
#include <optional>

namespace melodan::performance {

inline constexpr int kKeyboardLowest = 48;
inline constexpr int kKeyboardHighest = 107;
// Far enough for every note of the drawn keyboard to be reached by some key.
inline constexpr int kMinOctaveShift = -3;
inline constexpr int kMaxOctaveShift = 3;

// The note a key plays before any shift (60 to 76 and 72 to 88), or nothing for a key that
// plays no note.
std::optional<int> UnshiftedKeyNote(std::uint16_t scanCode);

struct KeyNote {
  bool noteKey = false;   // one of the two rows
  bool playable = false;  // its note lies on the drawn keyboard
  int note = 0;
};
KeyNote NoteForKey(std::uint16_t scanCode, int octaveShift);

}  // namespace melodan::performance
