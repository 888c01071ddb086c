#pragma once
// The note player: one note at a time through the note creator, as the keyboard and playback
// both play. Starting a note first ends the one that sounds; the channel and velocity in force
// are the note creator's. A note ends on the channel it began on, whatever the channel is now:
// a note-off on another channel would leave it sounding for good. It remembers the channels it has
// sounded on, so that a panic can silence exactly those. Nothing here allocates: the note path is a
// few stores and the synchronous hand-over along the pipe.

#include <cstdint>

#include "keyboard/midipipe/midpipe1.h"

namespace melodan::performance {

class NotePlayer {
 public:
  explicit NotePlayer(midipipe::TgMpCreateNote& creator) : creator_(creator) {}

  // Ends the sounding note (note-on with velocity 0 for the note last started, on the channel it
  // began on) and sounds `note` with the current channel and velocity.
  void Start(std::uint8_t note);
  // Ends the note last started, on the channel it began on.
  void Stop() { EndNote(); }
  std::uint8_t Note() const { return creator_.NN(); }

  // Written without a range check, as a record line may hold any byte; what reaches the
  // device is brought into range on the wire.
  void SetChannel(std::uint8_t channel) { creator_.SetCh(channel); }
  std::uint8_t Channel() const { return creator_.Ch(); }
  void SetVelocity(std::uint8_t velocity) { creator_.SetVel(velocity); }
  std::uint8_t Velocity() const { return creator_.Vel(); }

  // A Program Change (program 0..127) on the current channel.
  void ChangeProgram(std::uint8_t program);
  // All Notes Off and All Sound Off on every channel sounded on so far.
  // Sent only while the drain is active; the channels stay known for the next panic.
  void Panic();
  // Bit c − 1 for channel c.
  std::uint16_t UsedChannels() const { return usedChannels_; }

 private:
  void EndNote();
  void Use(std::uint8_t channel) {
    usedChannels_ |= static_cast<std::uint16_t>(1u << (wire::WireChannel(channel) - 1));
  }

  midipipe::TgMpCreateNote& creator_;
  std::uint16_t usedChannels_ = 0;
  std::uint8_t noteChannel_ = 0;  // where the last note began; 0 before the first
};

}  // namespace melodan::performance
