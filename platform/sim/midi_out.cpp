/*
 * Keeps a table of open devices, answers the MIDI calls from it and records in events the calls
 * that get past their checks. A long message goes through PrepareHeader, LongMsg and
 * UnprepareHeader, and the header's own flags carry its state from one to the next. Callback
 * windows learn of opening, completion and closing through messages posted to windows_, so nothing
 * calls back into the program from inside a MIDI call.
 */
#include <algorithm>

#include "platform/sim/platform.h"

namespace platform::sim {

// Room for 16384 events; past that, recording would allocate again.
SimMidiOut::SimMidiOut(SimWindowSystem& windows) : windows_(windows) { events.reserve(1 << 14); }

void SimMidiOut::SetDevices(std::vector<std::string> names, bool withMapper) {
  devices_ = std::move(names);
  mapper_ = withMapper;
}

bool SimMidiOut::Known(std::uint16_t deviceId) const {
  // The mapper's number is no index into devices_, so it is settled first; with two devices set, 0
  // and 1 are known.
  if (deviceId == kMidiMapperId) return mapper_;
  return deviceId < devices_.size();
}

MmResult SimMidiOut::GetDevCaps(std::uint16_t deviceId, MidiOutCaps& caps) {
  if (!Known(deviceId)) return kMmBadDeviceId;
  const std::string& name =
      deviceId == kMidiMapperId ? std::string(kMapperName) : devices_[deviceId];
  // At most 31 characters: with the closing null they fill the 32 of the Windows structure.
  caps.productName = name.substr(0, 31);
  return kMmNoError;
}

MmResult SimMidiOut::Open(MidiOutHandle* handle, std::uint16_t deviceId, WindowHandle callback,
                          std::uintptr_t /*instance*/, std::uint32_t flags) {
  if (!Known(deviceId)) return kMmBadDeviceId;
  // A refused open records no event and leaves *handle as it was.
  if (refuseOpen.count(deviceId) != 0) return kMmAllocated;
  const MidiOutHandle h = nextHandle_++;
  const WindowHandle window = (flags & kCallbackWindow) != 0 ? callback : 0;
  open_[h] = OpenDevice{deviceId, window, {}};
  *handle = h;
  events.push_back({Call::Open, h, deviceId, 0, {}});
  if (window != 0) windows_.PostWindowMessage(window, kMmMomOpen, h, 0);
  return kMmNoError;
}

MmResult SimMidiOut::ShortMsg(MidiOutHandle handle, std::uint32_t msg) {
  if (open_.find(handle) == open_.end()) return kMmInvalHandle;
  // Recorded before failShortMsg is looked at, so a message reported as failed still shows in
  // ShortMessages.
  events.push_back({Call::ShortMsg, handle, 0, msg, {}, windows_.NowMs()});
  return failShortMsg ? kMmError : kMmNoError;
}

MmResult SimMidiOut::PrepareHeader(MidiOutHandle handle, MidiHeader* header, std::uint32_t size) {
  if (open_.find(handle) == open_.end()) return kMmInvalHandle;
  if (header == nullptr || size < sizeof(MidiHeader)) return kMmInvalParam;
  events.push_back({Call::Prepare, handle, 0, 0, {}});
  if (failPrepare) return kMmError;
  header->flags |= kMhdrPrepared;
  return kMmNoError;
}

MmResult SimMidiOut::LongMsg(MidiOutHandle handle, MidiHeader* header, std::uint32_t size) {
  auto it = open_.find(handle);
  if (it == open_.end()) return kMmInvalHandle;
  if (header == nullptr || size < sizeof(MidiHeader)) return kMmInvalParam;
  if ((header->flags & kMhdrPrepared) == 0) return kMidiErrUnprepared;
  const auto* data = reinterpret_cast<const std::uint8_t*>(header->data);
  // The bytes are copied, so the record stays readable after the caller frees or reuses the
  // buffer.
  events.push_back({Call::LongMsg, handle, 0, 0, {data, data + header->bufferLength}});
  if (failLongMsg) return kMmError;
  header->flags = (header->flags & ~kMhdrDone) | kMhdrInQueue;
  if (holdLongMessages) {
    // Only the pointer is kept: the header must stay alive until Reset or CompleteLongMessages
    // hands it to Done.
    it->second.queued.push_back(header);
  } else {
    Done(handle, header);
  }
  return kMmNoError;
}

// The handle must be open, since open_[handle] would add an entry for an unknown one. The flags
// change before the message is posted, so its receiver finds the header ready for UnprepareHeader.
void SimMidiOut::Done(MidiOutHandle handle, MidiHeader* header) {
  header->flags = (header->flags & ~kMhdrInQueue) | kMhdrDone;
  const WindowHandle window = open_[handle].callback;
  if (window != 0) {
    windows_.PostWindowMessage(window, kMmMomDone, handle, reinterpret_cast<std::intptr_t>(header));
  }
}

void SimMidiOut::CompleteLongMessages() {
  for (auto& [handle, device] : open_) {
    std::vector<MidiHeader*> queued;
    queued.swap(device.queued);
    for (MidiHeader* header : queued) Done(handle, header);
  }
}

MmResult SimMidiOut::UnprepareHeader(MidiOutHandle handle, MidiHeader* header, std::uint32_t size) {
  if (open_.find(handle) == open_.end()) return kMmInvalHandle;
  if (header == nullptr || size < sizeof(MidiHeader)) return kMmInvalParam;
  events.push_back({Call::Unprepare, handle, 0, 0, {}});
  // A refused attempt is already in events, and the header stays prepared.
  if ((header->flags & kMhdrInQueue) != 0) return kMidiErrStillPlaying;
  header->flags &= ~kMhdrPrepared;
  return kMmNoError;
}

MmResult SimMidiOut::Reset(MidiOutHandle handle) {
  auto it = open_.find(handle);
  if (it == open_.end()) return kMmInvalHandle;
  events.push_back({Call::Reset, handle, 0, 0, {}});
  std::vector<MidiHeader*> queued;
  queued.swap(it->second.queued);
  for (MidiHeader* header : queued) Done(handle, header);
  return kMmNoError;
}

MmResult SimMidiOut::Close(MidiOutHandle handle) {
  auto it = open_.find(handle);
  if (it == open_.end()) return kMmInvalHandle;
  // Reset has to empty the queue first; a close refused here is not recorded and the handle stays
  // open.
  if (!it->second.queued.empty()) return kMidiErrStillPlaying;
  events.push_back({Call::Close, handle, 0, 0, {}});
  // Read before the erase, which ends the entry's life.
  const WindowHandle window = it->second.callback;
  open_.erase(it);
  if (window != 0) windows_.PostWindowMessage(window, kMmMomClose, handle, 0);
  return kMmNoError;
}

std::vector<std::uint32_t> SimMidiOut::ShortMessages() const {
  std::vector<std::uint32_t> out;
  for (const Event& e : events) {
    if (e.call == Call::ShortMsg) out.push_back(e.msg);
  }
  return out;
}

int SimMidiOut::CountCalls(Call call) const {
  return static_cast<int>(std::count_if(events.begin(), events.end(),
                                        [call](const Event& e) { return e.call == call; }));
}

std::uint16_t SimMidiOut::DeviceOf(MidiOutHandle handle) const {
  auto it = open_.find(handle);
  return it == open_.end() ? 0 : it->second.deviceId;
}

}  // namespace platform::sim
