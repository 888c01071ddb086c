#include "keyboard/performance/note_player.h"

#include "keyboard/record/wire.h"

namespace melodan::performance {

namespace {
constexpr std::uint8_t kAllSoundOff = 120;
constexpr std::uint8_t kAllNotesOff = 123;
}  // namespace

void NotePlayer::Start(std::uint8_t note) {
  creator_.NoteOff();
  creator_.SetNN(note);
  creator_.NoteOn();
  Use(creator_.Ch());
}

void NotePlayer::ChangeProgram(std::uint8_t program) {
  creator_.SendShortMsg(wire::PackShortMsg(wire::ChannelStatus(wire::kProgramChange, creator_.Ch()),
                                           wire::WireData(program), 0));
  Use(creator_.Ch());
}

void NotePlayer::Panic() {
  for (std::uint8_t channel = 1; channel <= 16; ++channel) {
    if ((usedChannels_ & (1u << (channel - 1))) == 0) continue;
    const std::uint8_t status = wire::ChannelStatus(wire::kControlChange, channel);
    creator_.SendShortMsg(wire::PackShortMsg(status, kAllNotesOff, 0));
    creator_.SendShortMsg(wire::PackShortMsg(status, kAllSoundOff, 0));
  }
}

}  // namespace melodan::performance
