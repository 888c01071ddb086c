#pragma once
// MIDI output as the platform's multimedia library offers it.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/ui/messages.h"

namespace platform {

using MidiOutHandle = std::uintptr_t;
using MmResult = std::uint32_t;

inline constexpr MmResult kMmNoError = 0;
inline constexpr MmResult kMmError = 1;
inline constexpr MmResult kMmBadDeviceId = 2;
inline constexpr MmResult kMmAllocated = 4;
inline constexpr MmResult kMmInvalHandle = 5;
inline constexpr MmResult kMmInvalParam = 11;
inline constexpr MmResult kMidiErrUnprepared = 64;
inline constexpr MmResult kMidiErrStillPlaying = 65;

// The device identifier of the MIDI mapper in its 16-bit form.
inline constexpr std::uint16_t kMidiMapperId = 0xFFFF;
inline constexpr std::uint32_t kCallbackWindow = 0x10000;

inline constexpr std::uint32_t kMhdrDone = 0x1;
inline constexpr std::uint32_t kMhdrPrepared = 0x2;
inline constexpr std::uint32_t kMhdrInQueue = 0x4;

// The platform's MIDI header, field for field and byte-packed like the platform's own; its size
// is the platform's (64 bytes on 32-bit Windows, 112 on 64-bit).
#pragma pack(push, 1)
struct MidiHeader {
  char* data;
  std::uint32_t bufferLength;
  std::uint32_t bytesRecorded;
  std::uintptr_t user;
  std::uint32_t flags;
  MidiHeader* next;
  std::uintptr_t reserved;
  std::uint32_t offset;
  std::uintptr_t reservedWords[8];
};
#pragma pack(pop)
static_assert(sizeof(MidiHeader) == (sizeof(void*) == 8 ? 112 : 64));

struct MidiOutCaps {
  std::string productName;  // UTF-8, at most 31 characters
};

// Every call gives the platform's result code (kMmNoError on success); a caller looks at it or
// hands it to whoever owns the device.
class MidiOutService {
 public:
  virtual ~MidiOutService() = default;
  [[nodiscard]] virtual MmResult GetDevCaps(std::uint16_t deviceId, MidiOutCaps& caps) = 0;
  [[nodiscard]] virtual MmResult Open(MidiOutHandle* handle, std::uint16_t deviceId,
                                      WindowHandle callback, std::uintptr_t instance,
                                      std::uint32_t flags) = 0;
  [[nodiscard]] virtual MmResult ShortMsg(MidiOutHandle handle, std::uint32_t msg) = 0;
  [[nodiscard]] virtual MmResult PrepareHeader(MidiOutHandle handle, MidiHeader* header,
                                               std::uint32_t size) = 0;
  [[nodiscard]] virtual MmResult LongMsg(MidiOutHandle handle, MidiHeader* header,
                                         std::uint32_t size) = 0;
  [[nodiscard]] virtual MmResult UnprepareHeader(MidiOutHandle handle, MidiHeader* header,
                                                 std::uint32_t size) = 0;
  [[nodiscard]] virtual MmResult Reset(MidiOutHandle handle) = 0;
  [[nodiscard]] virtual MmResult Close(MidiOutHandle handle) = 0;
};

namespace detail {
// Set only by InstallServices (platform/services.h), with the rest of a back end.
extern MidiOutService* installedMidiOut;
}  // namespace detail

// The MIDI output of the installed back end. Inline: every note goes through it.
inline MidiOutService& MidiOut() { return *detail::installedMidiOut; }

}  // namespace platform
