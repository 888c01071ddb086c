/*
 * Stands in for a MIDI output driver: calls are checked against the device list and the table of
 * open handles, logged in events and answered with multimedia result codes. A long message must be
 * prepared first; it then finishes at once or waits in its handle's queue until
 * CompleteLongMessages or Reset finishes it through Done. Opening, finishing and closing are
 * posted to the callback window, so it learns of them only when its message queue is worked off.
 * The flag bits in the caller's header carry its state from call to call, so a queued header must
 * stay alive.
 */
#include <algorithm>

#include "platform/sim/sim_platform.h"

namespace platform::sim {

SimMidiOut::SimMidiOut(SimWindowSystem& windows) : windows_(windows) { events.reserve(1 << 14); }

void SimMidiOut::SetDevices(std::vector<std::string> names, bool withMapper) {
  devices_ = std::move(names);
  mapper_ = withMapper;
}

bool SimMidiOut::Known(std::uint16_t deviceId) const {
  // The mapper's id is no index into devices_, so it is answered before the range check. With two
  // devices only 0 and 1 pass that check.
  if (deviceId == kMidiMapperId) return mapper_;
  return deviceId < devices_.size();
}

MmResult SimMidiOut::GetDevCaps(std::uint16_t deviceId, MidiOutCaps& caps) {
  if (!Known(deviceId)) return MMSYSERR_BADDEVICEID;
  // One arm is a temporary, so the conditional makes a new string either way, and the reference
  // keeps it alive until the function ends.
  const std::string& name = deviceId == kMidiMapperId ? std::string(kMapperName)
                                                      : devices_[deviceId];
  caps.productName = name.substr(0, 31);
  return MMSYSERR_NOERROR;
}

MmResult SimMidiOut::Open(MidiOutHandle* handle, std::uint16_t deviceId, WindowHandle callback,
                          std::uintptr_t /*instance*/, std::uint32_t flags) {
  if (!Known(deviceId)) return MMSYSERR_BADDEVICEID;
  // Both refusals come before anything changes: *handle keeps its value, no handle number is used
  // up and nothing is logged.
  if (refuseOpen.count(deviceId) != 0) return MMSYSERR_ALLOCATED;
  const MidiOutHandle h = nextHandle_++;
  // Without CALLBACK_WINDOW the callback argument is ignored; the 0 stored instead tells Done and
  // Close to post nothing.
  const WindowHandle window = (flags & CALLBACK_WINDOW) != 0 ? callback : 0;
  open_[h] = OpenDevice{deviceId, window, {}};
  *handle = h;
  events.push_back({Call::Open, h, deviceId, 0, {}});
  if (window != 0) windows_.PostMessage(window, MM_MOM_OPEN, h, 0);
  return MMSYSERR_NOERROR;
}

MmResult SimMidiOut::ShortMsg(MidiOutHandle handle, std::uint32_t msg) {
  if (open_.find(handle) == open_.end()) return MMSYSERR_INVALHANDLE;
  events.push_back({Call::ShortMsg, handle, 0, msg, {}});
  return MMSYSERR_NOERROR;
}

MmResult SimMidiOut::PrepareHeader(MidiOutHandle handle, MidiHeader* header, std::uint32_t size) {
  if (open_.find(handle) == open_.end()) return MMSYSERR_INVALHANDLE;
  if (header == nullptr || size < sizeof(MidiHeader)) return MMSYSERR_INVALPARAM;
  // Logged before failPrepare is looked at, so a forced failure still counts in CountCalls.
  events.push_back({Call::Prepare, handle, 0, 0, {}});
  if (failPrepare) return MMSYSERR_ERROR;
  header->flags |= MHDR_PREPARED;
  return MMSYSERR_NOERROR;
}

MmResult SimMidiOut::LongMsg(MidiOutHandle handle, MidiHeader* header, std::uint32_t size) {
  auto it = open_.find(handle);
  if (it == open_.end()) return MMSYSERR_INVALHANDLE;
  if (header == nullptr || size < sizeof(MidiHeader)) return MMSYSERR_INVALPARAM;
  if ((header->flags & MHDR_PREPARED) == 0) return MIDIERR_UNPREPARED;
  const auto* data = reinterpret_cast<const std::uint8_t*>(header->data);
  events.push_back({Call::LongMsg, handle, 0, 0, {data, data + header->bufferLength}});
  if (failLongMsg) return MMSYSERR_ERROR;
  // A header may be sent again after it has finished, so the old MHDR_DONE is cleared. While
  // MHDR_INQUEUE is set, UnprepareHeader refuses the header.
  header->flags = (header->flags & ~MHDR_DONE) | MHDR_INQUEUE;
  if (holdLongMessages) {
    it->second.queued.push_back(header);
  } else {
    Done(handle, header);
  }
  return MMSYSERR_NOERROR;
}

// The handle must be open: open_[handle] would otherwise add an entry. The flags change before the
// message is posted, so whoever receives it finds the header ready to unprepare.
void SimMidiOut::Done(MidiOutHandle handle, MidiHeader* header) {
  header->flags = (header->flags & ~MHDR_INQUEUE) | MHDR_DONE;
  const WindowHandle window = open_[handle].callback;
  if (window != 0) {
    windows_.PostMessage(window, MM_MOM_DONE, handle, reinterpret_cast<std::intptr_t>(header));
  }
}

void SimMidiOut::CompleteLongMessages() {
  for (auto& [handle, device] : open_) {
    std::vector<MidiHeader*> queued;
    // Emptying the device's queue first means that each held header is finished once and no longer
    // keeps Close from succeeding.
    queued.swap(device.queued);
    for (MidiHeader* header : queued) Done(handle, header);
  }
}

MmResult SimMidiOut::UnprepareHeader(MidiOutHandle handle, MidiHeader* header,
                                     std::uint32_t size) {
  if (open_.find(handle) == open_.end()) return MMSYSERR_INVALHANDLE;
  if (header == nullptr || size < sizeof(MidiHeader)) return MMSYSERR_INVALPARAM;
  events.push_back({Call::Unprepare, handle, 0, 0, {}});
  // The attempt is already logged here, so each refused try leaves an Unprepare event of its own.
  if ((header->flags & MHDR_INQUEUE) != 0) return MIDIERR_STILLPLAYING;
  header->flags &= ~MHDR_PREPARED;
  return MMSYSERR_NOERROR;
}

MmResult SimMidiOut::Reset(MidiOutHandle handle) {
  auto it = open_.find(handle);
  if (it == open_.end()) return MMSYSERR_INVALHANDLE;
  events.push_back({Call::Reset, handle, 0, 0, {}});
  std::vector<MidiHeader*> queued;
  queued.swap(it->second.queued);
  for (MidiHeader* header : queued) Done(handle, header);
  return MMSYSERR_NOERROR;
}

MmResult SimMidiOut::Close(MidiOutHandle handle) {
  auto it = open_.find(handle);
  if (it == open_.end()) return MMSYSERR_INVALHANDLE;
  // Held messages block closing until Reset or CompleteLongMessages has run; a refused close is
  // not logged.
  if (!it->second.queued.empty()) return MIDIERR_STILLPLAYING;
  events.push_back({Call::Close, handle, 0, 0, {}});
  // Read before the erase, which destroys the entry that it points into.
  const WindowHandle window = it->second.callback;
  open_.erase(it);
  if (window != 0) windows_.PostMessage(window, MM_MOM_CLOSE, handle, 0);
  return MMSYSERR_NOERROR;
}

std::vector<std::uint32_t> SimMidiOut::ShortMessages() const {
  std::vector<std::uint32_t> out;
  for (const Event& e : events) {
    if (e.call == Call::ShortMsg) out.push_back(e.msg);
  }
  return out;
}

int SimMidiOut::CountCalls(Call call) const {
  return static_cast<int>(
      std::count_if(events.begin(), events.end(), [call](const Event& e) { return e.call == call; }));
}

std::uint16_t SimMidiOut::DeviceOf(MidiOutHandle handle) const {
  auto it = open_.find(handle);
  // The 0 for an unknown handle is also the first device's number, so the result alone does not
  // show whether the handle is open.
  return it == open_.end() ? 0 : it->second.deviceId;
}

}  // namespace platform::sim
