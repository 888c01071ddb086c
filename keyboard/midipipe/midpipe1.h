#pragma once
// The MIDI pipe: small components linked source → receiver that create MIDI messages and
// deliver them. A source hands each message synchronously to its receiver; a drain delivers it
// outside the pipe. The note creator heads the chain, the MIDI output drain ends it.

#include <cstdint>
#include <functional>
#include <string>

#include "keyboard/record/wire.h"
#include "platform/core/exception.h"
#include "platform/core/stream.h"
#include "platform/midi/midi_out.h"
#include "platform/ui/controls.h"

namespace midipipe {

using platform::TComponent;

// The one exception class of the pipe components.
class EgMpError : public platform::Exception {
 public:
  using platform::Exception::Exception;
};

using TgMpChannel = melodan::wire::Channel;   // 1..16, the channel as the user counts it
using TgMpByte = melodan::wire::DataByte;     // 0..127, a MIDI data byte
using TgMpVelByte = melodan::wire::Velocity;  // 1..127, a note-on velocity

using melodan::wire::NoteOnStatus;
using melodan::wire::WireChannel;
using melodan::wire::WireData;

class TgMpReceivable;

class TgMidiPipe : public platform::TCustomLabel {
 public:
  explicit TgMidiPipe(TComponent* owner);

  static const platform::ClassInfo classInfo;
  const platform::ClassInfo& Rtti() const override { return classInfo; }

  TgMpReceivable* Receiver() const { return receiver_; }

  // Status in byte 0, data bytes in bytes 1 and 2, byte 3 zero.
  static constexpr std::uint32_t PackShortMsg(std::uint8_t status, std::uint8_t data1,
                                              std::uint8_t data2) {
    return melodan::wire::PackShortMsg(status, data1, data2);
  }
  // Hands the message to the receiver, or drops it when there is none.
  void SendShortMsg(std::uint32_t msg);

  virtual bool ChainContains(const TgMidiPipe* pipe) const;
  // Refuses a link that would close a loop; keeps the hint in step with the link.
  virtual void SetReceiver(TgMpReceivable* receiver);
  // Creates the component's parameter roles. The most derived class calls it first thing in
  // its constructor, so that the whole chain of overrides runs before any default is stored.
  virtual void DefineRoles() {}
  virtual void Trigger() = 0;

 protected:
  void Notification(TComponent* component, platform::TOperation operation) override;

 private:
  TgMpReceivable* receiver_ = nullptr;
};

class TgMpNonReceivable : public TgMidiPipe {
 public:
  using TgMidiPipe::TgMidiPipe;
};

class TgMpSource : public TgMpNonReceivable {
 public:
  using TgMpNonReceivable::TgMpNonReceivable;
  static const platform::ClassInfo classInfo;
  const platform::ClassInfo& Rtti() const override { return classInfo; }
};

class TgMpCreatorSource : public TgMpSource {
 public:
  using TgMpSource::TgMpSource;
};

class TgMpCreatorChEv : public TgMpCreatorSource {
 public:
  explicit TgMpCreatorChEv(TComponent* owner);
  static const platform::ClassInfo classInfo;
  const platform::ClassInfo& Rtti() const override { return classInfo; }

  TgMpChannel Ch() const { return ch_; }
  void SetCh(TgMpChannel ch) { ch_ = ch; }

  void DefineRoles() override;

 private:
  TgMpChannel ch_ = 1;
};

class TgMpCreateNote final : public TgMpCreatorChEv {
 public:
  explicit TgMpCreateNote(TComponent* owner);
  static const platform::ClassInfo classInfo;
  const platform::ClassInfo& Rtti() const override { return classInfo; }

  TgMpByte NN() const { return nn_; }
  void SetNN(TgMpByte nn) { nn_ = nn; }
  TgMpVelByte Vel() const { return vel_; }
  void SetVel(TgMpVelByte vel) { vel_ = vel; }

  // Note-on for the current Ch, NN and Vel.
  virtual void NoteOn();
  // Note-on with velocity 0 for the current Ch and NN, which receivers treat as a note-off.
  virtual void NoteOff();

  void DefineRoles() override;
  void Trigger() override { NoteOn(); }

 private:
  TgMpByte nn_ = 60;
  TgMpVelByte vel_ = 100;
};

class TgMpReceivable : public TgMidiPipe {
 public:
  using TgMidiPipe::TgMidiPipe;
  virtual void ReceiveShortMsg(TgMidiPipe* sender, std::uint32_t msg) = 0;
  // The caller keeps its stream; its content is copied before the call returns.
  virtual void ReceiveLongMsg(TgMidiPipe* sender, platform::TStream* stream) = 0;
};

class TgMpDrain : public TgMpReceivable {
 public:
  using TgMpReceivable::TgMpReceivable;
  void Trigger() override {}
};

class TgMpdMidiOut;

// Hidden window of a drain that receives its device's completion messages.
class TgMidiOutWinControl final : public platform::TWinControl {
 public:
  explicit TgMidiOutWinControl(TgMpdMidiOut* drain);
  void WndProc(platform::Message& message) override;
};

// Plays what it receives on a MIDI output device while it is active.
class TgMpdMidiOut final : public TgMpDrain {
 public:
  explicit TgMpdMidiOut(TComponent* owner);
  ~TgMpdMidiOut() override;

  static const platform::ClassInfo classInfo;
  const platform::ClassInfo& Rtti() const override { return classInfo; }

  bool Active() const { return active_; }
  virtual void SetActive(bool value);
  std::int32_t DevN() const { return devN_; }
  virtual void SetDevN(std::int32_t value);
  const std::string& DevName() const { return devName_; }
  void SetDevName(const std::string&) {}  // the name comes from the device
  TgMidiOutWinControl* CallbackWindow() const { return callbackWindow_; }

  void ReceiveShortMsg(TgMidiPipe* sender, std::uint32_t msg) override;
  void ReceiveLongMsg(TgMidiPipe* sender, platform::TStream* stream) override;

  // The device reports that a system-exclusive message has been sent.
  void SysExDone(platform::MidiHeader* header);

  // What the device refused after it was opened (a short message, the release, the return of a
  // system-exclusive block). The drain goes on, since one lost note is no reason to stop a
  // performance; it keeps the last code and the count, and tells its owner through
  // OnDeviceError when set.
  platform::MmResult LastDeviceError() const { return lastDeviceError_; }
  std::uint32_t DeviceErrorCount() const { return deviceErrorCount_; }
  std::function<void(platform::MmResult)> OnDeviceError;

  // The process-wide device tables, indexed by device number −1..15.
  static constexpr std::int32_t kMinDevN = -1;
  static constexpr std::int32_t kMaxDevN = 15;
  static std::int32_t OutPortUseCount(std::int32_t devN);
  static platform::MidiOutHandle OutPortHandle(std::int32_t devN);
  // System-exclusive messages handed to a device and not yet reported done.
  static std::size_t PendingSysExCount();

 protected:
  void Notification(TComponent* component, platform::TOperation operation) override;

 private:
  void AcquireOutPort(std::int32_t devN);
  void ReleaseOutPort(std::int32_t devN);
  // After a reset the device has returned every message it held; releases their blocks now,
  // since the completion reports may reach a window that is about to go.
  void ReleaseReturnedSysEx(platform::MidiOutHandle device);
  void Check(platform::MmResult result) {
    if (result != platform::kMmNoError) DeviceError(result);
  }
  void DeviceError(platform::MmResult result);

  bool active_ = false;
  std::int32_t devN_ = 0;
  std::string devName_;
  TgMidiOutWinControl* callbackWindow_ = nullptr;
  platform::MmResult lastDeviceError_ = platform::kMmNoError;
  std::uint32_t deviceErrorCount_ = 0;
};

// The product name of a device, or nothing when the platform does not know the number.
bool QueryMidiOutName(std::int32_t devN, std::string& name);

}  // namespace midipipe
