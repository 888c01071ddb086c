#pragma once
// Standard MIDI Files made byte by byte for the reader's tests: chunks, delta times and events
// written out as the format has them, so that a test shows the very bytes it reads.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace melodan::smf_bytes {

inline std::string Be(std::uint32_t value, int bytes) {
  std::string out;
  for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) {
    out += static_cast<char>((value >> shift) & 0xFF);
  }
  return out;
}

inline std::string Vlq(std::uint32_t value) {
  std::string out(1, static_cast<char>(value & 0x7F));
  while (value >>= 7) out.insert(out.begin(), static_cast<char>(0x80 | (value & 0x7F)));
  return out;
}

inline std::string Bytes(std::initializer_list<int> bytes) {
  std::string out;
  for (int b : bytes) out += static_cast<char>(b);
  return out;
}

inline std::string Chunk(const std::string& type, const std::string& body) {
  return type + Be(static_cast<std::uint32_t>(body.size()), 4) + body;
}

inline std::string Smf(int format, int division, const std::vector<std::string>& tracks) {
  std::string file = Chunk(
      "MThd", Be(format, 2) + Be(static_cast<std::uint32_t>(tracks.size()), 2) + Be(division, 2));
  for (const std::string& t : tracks) file += Chunk("MTrk", t);
  return file;
}

// One event: its delta time, then its bytes. Channels are the status nibble (0 for channel 1).
inline std::string Ev(std::uint32_t delta, const std::string& bytes) { return Vlq(delta) + bytes; }
inline std::string On(int ch, int note, int vel) { return Bytes({0x90 | ch, note, vel}); }
inline std::string Off(int ch, int note) { return Bytes({0x80 | ch, note, 0x40}); }
inline std::string Meta(int type, const std::string& data) {
  return Bytes({0xFF, type}) + Vlq(static_cast<std::uint32_t>(data.size())) + data;
}
inline std::string TempoMeta(std::uint32_t usPerQuarter) { return Meta(0x51, Be(usPerQuarter, 3)); }
inline std::string EndOfTrack(std::uint32_t delta = 0) { return Ev(delta, Meta(0x2F, "")); }

}  // namespace melodan::smf_bytes
