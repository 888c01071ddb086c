/*
 * Carries the program's MIDI output to winmm, one platform call for each method, and hands back
 * its result code. The object keeps no state: handles and headers stay with the caller. Long data
 * goes through Open, PrepareHeader, LongMsg, UnprepareHeader and Close, in that order.
 */
#pragma once
// winmm MIDI output (internal to the Win32 back end).

#include "platform/midi/midi_out.h"

namespace platform::win32 {

class Win32MidiOut final : public MidiOutService {
 public:
  MmResult GetDevCaps(std::uint16_t deviceId, MidiOutCaps& caps) override;
  MmResult Open(MidiOutHandle* handle, std::uint16_t deviceId, WindowHandle callback,
                std::uintptr_t instance, std::uint32_t flags) override;
  MmResult ShortMsg(MidiOutHandle handle, std::uint32_t msg) override;
  MmResult PrepareHeader(MidiOutHandle handle, MidiHeader* header, std::uint32_t size) override;
  MmResult LongMsg(MidiOutHandle handle, MidiHeader* header, std::uint32_t size) override;
  MmResult UnprepareHeader(MidiOutHandle handle, MidiHeader* header, std::uint32_t size) override;
  MmResult Reset(MidiOutHandle handle) override;
  MmResult Close(MidiOutHandle handle) override;
};

}  // namespace platform::win32
