/*
 * Turns note starts, stops and program changes into messages through one creator; the channel kept
 * from each start steers its note-off, the used-channel bits the panic.
 */
#include "keyboard/performance/note_player.h"

#include "keyboard/record/wire.h"

namespace melodan::performance {

namespace {
constexpr std::uint8_t kAllSoundOff = 120;
constexpr std::uint8_t kAllNotesOff = 123;
}  // namespace

void NotePlayer::EndNote() {
  const std::uint8_t current = creator_.Ch();
  if (noteChannel_ == 0 || noteChannel_ == current) {
    creator_.NoteOff();
    return;
  }
  // The chosen channel is put back after the note-off, so that a change made mid-note holds for
  // the next one.
  creator_.SetCh(noteChannel_);
  creator_.NoteOff();
  creator_.SetCh(current);
}

void NotePlayer::Start(std::uint8_t note) {
  // Comes before SetNN, as the note-off takes its number from the creator.
  EndNote();
  creator_.SetNN(note);
  creator_.NoteOn();
  noteChannel_ = creator_.Ch();
  Use(noteChannel_);
}

void NotePlayer::ChangeProgram(std::uint8_t program) {
  creator_.SendShortMsg(wire::PackShortMsg(wire::ChannelStatus(wire::kProgramChange, creator_.Ch()),
                                           wire::WireData(program), 0));
  Use(creator_.Ch());
}

void NotePlayer::Panic() {
  for (std::uint8_t channel = 1; channel <= 16; ++channel) {
    // Channel 10, for instance, is bit 9 (0x200).
    if ((usedChannels_ & (1u << (channel - 1))) == 0) continue;
    const std::uint8_t status = wire::ChannelStatus(wire::kControlChange, channel);
    creator_.SendShortMsg(wire::PackShortMsg(status, kAllNotesOff, 0));
    creator_.SendShortMsg(wire::PackShortMsg(status, kAllSoundOff, 0));
  }
}

}  // namespace melodan::performance
