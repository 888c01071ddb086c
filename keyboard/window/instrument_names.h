#pragma once
// The 128 instruments of General MIDI by program number (0..127), for the instrument list.

namespace melodan {

extern const char* const kInstrumentNames[128];

}  // namespace melodan
