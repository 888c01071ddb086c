#pragma once
// The port combo: a drop-down list of the machine's MIDI output devices. Choosing an entry
// switches the linked drain to that device.

#include <cstdint>
#include <string>

#include "keyboard/midipipe/midpipe1.h"
#include "platform/ui/controls.h"

namespace midipipe {

class TgMpCustomPortCombo : public platform::TCustomComboBox {
 public:
  explicit TgMpCustomPortCombo(platform::TComponent* owner);

  static const platform::ClassInfo classInfo;
  const platform::ClassInfo& Rtti() const override { return classInfo; }

  std::int32_t DevN() const { return GetDevN(); }
  // Device number of the first entry: −1 when the MIDI mapper is listed first, 0 otherwise.
  std::int32_t DevNOffset() const { return devNOffset_; }

  virtual void SetDevN(std::int32_t value);
  virtual std::int32_t GetDevN() const;
  virtual std::string GetDevName(std::int32_t devN) const = 0;
  virtual void FillDevList() = 0;
  virtual void RefreshDevList();

  void Loaded() override;

 protected:
  std::int32_t devNOffset_ = 0;
};

class TgMpOutPortCombo final : public TgMpCustomPortCombo {
 public:
  explicit TgMpOutPortCombo(platform::TComponent* owner);

  static const platform::ClassInfo classInfo;
  const platform::ClassInfo& Rtti() const override { return classInfo; }

  TgMpdMidiOut* MidiOut() const { return midiOut_; }
  void SetMidiOut(TgMpdMidiOut* midiOut) { midiOut_ = midiOut; }

  std::string GetDevName(std::int32_t devN) const override;
  void FillDevList() override;

 protected:
  void Change() override;
  void Notification(platform::TComponent* component, platform::TOperation operation) override;

 private:
  TgMpdMidiOut* midiOut_ = nullptr;
};

}  // namespace midipipe
