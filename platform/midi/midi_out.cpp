/*
 * Defines the pointer behind MidiOut(); it stays null until InstallServices sets it.
 */
#include "platform/midi/midi_out.h"

namespace platform::detail {

MidiOutService* installedMidiOut = nullptr;

}  // namespace platform::detail
