#pragma once
// The bytes that go out on the wire: a channel as the user counts it (1..16), a data byte
// (0..127) and a note-on velocity (1..127), and the short message that packs them. What reaches
// a device or a file is always well formed, whatever byte a record holds (a hand-edited record
// may hold any): a channel outside 1..16 and a data byte above 127 become the nearest value in
// range; values in range pass unchanged. Header only, shared by the pipe and the record's files.

#include <cstdint>

namespace melodan::wire {

using Channel = std::uint8_t;   // 1..16; the status nibble is the channel − 1
using DataByte = std::uint8_t;  // 0..127, a note number or a controller value
using Velocity = std::uint8_t;  // 1..127, a note-on velocity

constexpr Channel WireChannel(std::uint8_t channel) {
  return channel < 1 ? 1 : channel > 16 ? 16 : channel;
}
constexpr DataByte WireData(std::uint8_t value) { return value > 127 ? 127 : value; }

// Status bytes of a channel: 0x90 for channel 1 to 0x9F for channel 16, and so on.
constexpr std::uint8_t ChannelStatus(std::uint8_t kind, std::uint8_t channel) {
  return static_cast<std::uint8_t>(kind | (WireChannel(channel) - 1));
}
inline constexpr std::uint8_t kNoteOn = 0x90;
inline constexpr std::uint8_t kControlChange = 0xB0;
inline constexpr std::uint8_t kProgramChange = 0xC0;
constexpr std::uint8_t NoteOnStatus(std::uint8_t channel) {
  return ChannelStatus(kNoteOn, channel);
}

// Status in byte 0, data bytes in bytes 1 and 2, byte 3 zero.
constexpr std::uint32_t PackShortMsg(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) {
  return static_cast<std::uint32_t>(status) | (static_cast<std::uint32_t>(data1) << 8) |
         (static_cast<std::uint32_t>(data2) << 16);
}

static_assert(NoteOnStatus(0) == 0x90 && NoteOnStatus(16) == 0x9F && NoteOnStatus(200) == 0x9F);
static_assert(PackShortMsg(0x9C, 60, 100) == 0x00643C9Cu);

}  // namespace melodan::wire
