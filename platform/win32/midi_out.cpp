// MIDI output through winmm.

#include "platform/win32/midi_out.h"

#include <windows.h>
// <windows.h> must come first.
#include <mmsystem.h>

#include <cstddef>

#include "platform/core/text.h"
#include "platform/midi/midi_out.h"

namespace platform::win32 {

// Our header is handed to winmm as it is: it must be the platform's structure, field for field,
// in the 32-bit build as in the 64-bit one.
static_assert(sizeof(MidiHeader) == sizeof(MIDIHDR));
static_assert(alignof(MidiHeader) == alignof(MIDIHDR));
static_assert(offsetof(MidiHeader, data) == offsetof(MIDIHDR, lpData));
static_assert(offsetof(MidiHeader, bufferLength) == offsetof(MIDIHDR, dwBufferLength));
static_assert(offsetof(MidiHeader, bytesRecorded) == offsetof(MIDIHDR, dwBytesRecorded));
static_assert(offsetof(MidiHeader, user) == offsetof(MIDIHDR, dwUser));
static_assert(offsetof(MidiHeader, flags) == offsetof(MIDIHDR, dwFlags));
static_assert(offsetof(MidiHeader, next) == offsetof(MIDIHDR, lpNext));
static_assert(offsetof(MidiHeader, reserved) == offsetof(MIDIHDR, reserved));
static_assert(offsetof(MidiHeader, offset) == offsetof(MIDIHDR, dwOffset));
static_assert(offsetof(MidiHeader, reservedWords) == offsetof(MIDIHDR, dwReserved));
static_assert(sizeof(MidiHeader::reservedWords) == sizeof(MIDIHDR::dwReserved));
static_assert(sizeof(MidiOutHandle) == sizeof(HMIDIOUT));
// The values the MIDI pipe hands over or compares with the platform's.
static_assert(kCallbackWindow == CALLBACK_WINDOW);
static_assert(kMhdrDone == MHDR_DONE && kMhdrPrepared == MHDR_PREPARED &&
              kMhdrInQueue == MHDR_INQUEUE);
// Results go back to the caller untranslated, so these constants are compared directly with what
// winmm returned.
static_assert(kMmNoError == MMSYSERR_NOERROR && kMmError == MMSYSERR_ERROR &&
              kMmBadDeviceId == MMSYSERR_BADDEVICEID && kMmAllocated == MMSYSERR_ALLOCATED &&
              kMmInvalHandle == MMSYSERR_INVALHANDLE && kMmInvalParam == MMSYSERR_INVALPARAM &&
              kMidiErrUnprepared == MIDIERR_UNPREPARED &&
              kMidiErrStillPlaying == MIDIERR_STILLPLAYING);
static_assert(kMmMomOpen == MM_MOM_OPEN && kMmMomClose == MM_MOM_CLOSE &&
              kMmMomDone == MM_MOM_DONE);

namespace {

// MIDI_MAPPER is UINT -1, which 16 bits cannot hold, so one id is set aside for it; widening alone
// would turn 0xFFFF into 65535, a plain device number. Other ids pass unchanged: 2 stays 2.
UINT_PTR DeviceId(std::uint16_t id) { return id == kMidiMapperId ? MIDI_MAPPER : id; }
HMIDIOUT H(MidiOutHandle handle) { return reinterpret_cast<HMIDIOUT>(handle); }
LPMIDIHDR Hdr(MidiHeader* header) { return reinterpret_cast<LPMIDIHDR>(header); }

}  // namespace

MmResult Win32MidiOut::GetDevCaps(std::uint16_t deviceId, MidiOutCaps& caps) {
  MIDIOUTCAPSW native{};
  const MMRESULT result = midiOutGetDevCapsW(DeviceId(deviceId), &native, sizeof(native));
  if (result == kMmNoError) {
    const auto* name = reinterpret_cast<const char16_t*>(native.szPname);
    // The name array holds 32 units; stopping at 31 keeps the read inside it even without a
    // terminator. Only the name is filled in, and only on success: otherwise caps stays as the
    // caller passed it.
    caps.productName = text::Utf16ToUtf8(std::u16string_view(name, wcsnlen(native.szPname, 31)));
  }
  return result;
}

MmResult Win32MidiOut::Open(MidiOutHandle* handle, std::uint16_t deviceId, WindowHandle callback,
                            std::uintptr_t instance, std::uint32_t flags) {
  // *handle is written whatever the result, so starting from null means an open that fails before
  // storing a handle gives the caller null.
  HMIDIOUT native = nullptr;
  const MMRESULT result =
      midiOutOpen(&native, static_cast<UINT>(DeviceId(deviceId)), callback, instance, flags);
  *handle = reinterpret_cast<MidiOutHandle>(native);
  return result;
}

MmResult Win32MidiOut::ShortMsg(MidiOutHandle handle, std::uint32_t msg) {
  return midiOutShortMsg(H(handle), msg);
}

// Must succeed before LongMsg takes the header. winmm gets the caller's own structure, not a copy,
// and changes its flags there.
MmResult Win32MidiOut::PrepareHeader(MidiOutHandle handle, MidiHeader* header, std::uint32_t size) {
  return midiOutPrepareHeader(H(handle), Hdr(header), size);
}

MmResult Win32MidiOut::LongMsg(MidiOutHandle handle, MidiHeader* header, std::uint32_t size) {
  // The call may return while the data is still being sent, so header and buffer must stay in
  // place until kMhdrDone is set or kMmMomDone arrives.
  return midiOutLongMsg(H(handle), Hdr(header), size);
}

// Comes before the buffer is freed; a header still in the queue is refused with
// kMidiErrStillPlaying.
MmResult Win32MidiOut::UnprepareHeader(MidiOutHandle handle, MidiHeader* header,
                                       std::uint32_t size) {
  return midiOutUnprepareHeader(H(handle), Hdr(header), size);
}

// Marks the headers of pending long messages done, so that they can be unprepared.
MmResult Win32MidiOut::Reset(MidiOutHandle handle) { return midiOutReset(H(handle)); }

// Fails with kMidiErrStillPlaying while long messages are queued, so Reset goes first; after
// success the handle is no longer valid.
MmResult Win32MidiOut::Close(MidiOutHandle handle) { return midiOutClose(H(handle)); }

}  // namespace platform::win32
