// The MIDI output drain: acquiring and releasing devices through the process-wide,
// reference-counted device tables, and playing short messages.

#include "keyboard/midipipe/midpipe1.h"
#include "platform/midi/midi_out.h"

namespace midipipe {

using platform::ClassInfo;
using platform::MidiOutHandle;
using platform::PropInfo;

namespace {

// 15 − (−1) + 1 gives 17 slots: the mapper and sixteen devices.
constexpr int kTableSize = TgMpdMidiOut::kMaxDevN - TgMpdMidiOut::kMinDevN + 1;

// Shared by every drain of the program: a device is open exactly while its count is above 0.
MidiOutHandle outPortHandles[kTableSize];
// Each count is the number of active drains on that device. Only AcquireOutPort and ReleaseOutPort
// change it.
std::int32_t outPortUseCounts[kTableSize];

// Device −1 lands in slot 0 and device 15 in slot 16. There is no bounds check, so the number must
// have passed InTable; SetDevN sees to that for devN_.
constexpr int Slot(std::int32_t devN) { return devN - TgMpdMidiOut::kMinDevN; }

bool InTable(std::int32_t devN) {
  return devN >= TgMpdMidiOut::kMinDevN && devN <= TgMpdMidiOut::kMaxDevN;
}

std::uint16_t DeviceId(std::int32_t devN) {
  return devN < 0 ? platform::kMidiMapperId : static_cast<std::uint16_t>(devN);
}

const char kNoSuchDevice[] = "Cannot use such MidiOutDevice Number.";

const PropInfo kMidiOutProps[] = {
    {"Active", &platform::types::Boolean,
     [](const TComponent& c) -> std::int32_t {
       return static_cast<const TgMpdMidiOut&>(c).Active();
     },
     [](TComponent& c, std::int32_t v) { static_cast<TgMpdMidiOut&>(c).SetActive(v != 0); }},
    {"DevN", &platform::types::Integer,
     [](const TComponent& c) { return static_cast<const TgMpdMidiOut&>(c).DevN(); },
     [](TComponent& c, std::int32_t v) { static_cast<TgMpdMidiOut&>(c).SetDevN(v); }},
    {"DevName", &platform::types::String, nullptr, nullptr},
};

}  // namespace

bool QueryMidiOutName(std::int32_t devN, std::string& name) {
  platform::MidiOutCaps caps;
  // On failure name is left untouched. Numbers above 15 can succeed here, since the table limit is
  // applied by SetDevN and not by this query.
  if (platform::MidiOut().GetDevCaps(DeviceId(devN), caps) != platform::kMmNoError) {
    return false;
  }
  name = caps.productName;
  return true;
}

// ---- TgMidiOutWinControl ----

TgMidiOutWinControl::TgMidiOutWinControl(TgMpdMidiOut* drain) : platform::TWinControl(drain) {
  SetVisible(false);
}

void TgMidiOutWinControl::WndProc(platform::Message& message) {
  // The report goes to the window of the drain that opened the device, which may not be the drain
  // that sent the message. This works because SysExDone searches a list shared by all drains.
  if (message.msg == platform::kMmMomDone) {
    static_cast<TgMpdMidiOut*>(Owner())->SysExDone(
        reinterpret_cast<platform::MidiHeader*>(message.lParam));
    return;
  }
  platform::TWinControl::WndProc(message);
}

// ---- TgMpdMidiOut ----

const ClassInfo TgMpdMidiOut::classInfo{"TgMpdMidiOut", &TgMidiPipe::classInfo, kMidiOutProps};

TgMpdMidiOut::TgMpdMidiOut(TComponent* owner) : TgMpDrain(owner) {
  DefineRoles();
  // A machine without output device 0 still gets a drain: inactive, device 0, no name.
  // Acquiring it then reports that the device cannot be opened.
  if (!QueryMidiOutName(0, devName_)) devName_.clear();
  callbackWindow_ = new TgMidiOutWinControl(this);
}

// An active drain must give back its use count, or the shared device would stay open after it is
// gone. An inactive one does nothing here.
TgMpdMidiOut::~TgMpdMidiOut() { SetActive(false); }

std::int32_t TgMpdMidiOut::OutPortUseCount(std::int32_t devN) {
  return InTable(devN) ? outPortUseCounts[Slot(devN)] : 0;
}

MidiOutHandle TgMpdMidiOut::OutPortHandle(std::int32_t devN) {
  return InTable(devN) ? outPortHandles[Slot(devN)] : 0;
}

void TgMpdMidiOut::SetActive(bool value) {
  if (value && !active_) {
    // active_ is set only after the port is acquired, so a failed open throws and leaves the drain
    // inactive, with no count to give back.
    AcquireOutPort(devN_);
    active_ = true;
  } else if (!value && active_) {
    ReleaseOutPort(devN_);
    active_ = false;
  }
}

void TgMpdMidiOut::SetDevN(std::int32_t value) {
  std::string name;
  // The tables hold the mapper and devices 0..15 only.
  if (!InTable(value) || !QueryMidiOutName(value, name)) throw EgMpError(kNoSuchDevice);
  // The old device is released while devN_ still names it, because the release picks its slot from
  // devN_. If the new device then fails to open, the drain stays inactive but keeps the new number
  // and name.
  if (active_) {
    SetActive(false);
    devN_ = value;
    devName_ = name;
    SetActive(true);
  } else {
    devN_ = value;
    devName_ = name;
  }
}

void TgMpdMidiOut::ReceiveShortMsg(TgMidiPipe* /*sender*/, std::uint32_t msg) {
  // Messages to an inactive drain are dropped. A refusal by the device is recorded through Check
  // and not thrown.
  if (active_) Check(platform::MidiOut().ShortMsg(outPortHandles[Slot(devN_)], msg));
}

void TgMpdMidiOut::DeviceError(platform::MmResult result) {
  // The code and count are updated before the callback, so a handler that reads them sees this
  // error included.
  lastDeviceError_ = result;
  deviceErrorCount_ += 1;
  if (OnDeviceError) OnDeviceError(result);
}

void TgMpdMidiOut::AcquireOutPort(std::int32_t devN) {
  // The window is missing here if Notification cleared it when its parent form went. It needs to
  // exist before Open, which is given its handle.
  if (callbackWindow_ == nullptr) callbackWindow_ = new TgMidiOutWinControl(this);
  if (callbackWindow_->Parent() == nullptr) callbackWindow_->SetParent(Parent());
  const int slot = Slot(devN);
  // Only the first user opens the device; later ones share the handle and raise the count.
  if (outPortUseCounts[slot] == 0) {
    const platform::MmResult result =
        platform::MidiOut().Open(&outPortHandles[slot], DeviceId(devN), callbackWindow_->Handle(),
                                 0, platform::kCallbackWindow);
    if (result != platform::kMmNoError) {
      // The throw comes before the count is raised, so the slot stays at 0 and a later attempt
      // opens the device afresh.
      outPortHandles[slot] = 0;
      throw EgMpError("cannot open MidiOutPort! : port=" + std::to_string(devN));
    }
  }
  outPortUseCounts[slot] += 1;
}

void TgMpdMidiOut::ReleaseOutPort(std::int32_t devN) {
  const int slot = Slot(devN);
  // With two users the first release only lowers the count to 1; the second shuts the device. The
  // order matters: the reset makes the device return its buffers, and their headers must be
  // unprepared while the handle is still open.
  if (outPortUseCounts[slot] == 1) {
    Check(platform::MidiOut().Reset(outPortHandles[slot]));
    ReleaseReturnedSysEx(outPortHandles[slot]);
    Check(platform::MidiOut().Close(outPortHandles[slot]));
    outPortHandles[slot] = 0;
  }
  outPortUseCounts[slot] -= 1;
}

void TgMpdMidiOut::Notification(TComponent* component, platform::TOperation operation) {
  TgMpDrain::Notification(component, operation);
  // The hidden window may go first when the form that parents it is destroyed.
  if (operation == platform::TOperation::opRemove && component == callbackWindow_) {
    callbackWindow_ = nullptr;
  }
}

}  // namespace midipipe
