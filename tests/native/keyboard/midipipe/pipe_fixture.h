#pragma once
// A form on the simulated platform with a machine of two MIDI devices and the mapper, for the
// pipe component tests.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "keyboard/midipipe/midpipe1.h"
#include "platform/sim/platform.h"

namespace testing_support {

using midipipe::EgMpError;

// A receivable component that keeps what it receives.
class RecordingReceiver final : public midipipe::TgMpReceivable {
 public:
  explicit RecordingReceiver(platform::TComponent* owner) : TgMpReceivable(owner) { DefineRoles(); }
  void ReceiveShortMsg(midipipe::TgMidiPipe* sender, std::uint32_t msg) override {
    lastSender = sender;
    lastMsg = msg;
    ++received;
  }
  void ReceiveLongMsg(midipipe::TgMidiPipe*, platform::TStream*) override {}
  void Trigger() override {}

  midipipe::TgMidiPipe* lastSender = nullptr;
  std::uint32_t lastMsg = 0;
  int received = 0;
};

class PipeTest : public ::testing::Test {
 protected:
  PipeTest() {
    sim.midi.SetDevices({"Dev A", "Dev B"}, true);
    form->SetName("Form1");
    form->Show();
  }
  ~PipeTest() override { form.reset(); }

  template <typename T>
  T* Make(const std::string& name) {
    auto* component = new T(form.get());
    component->SetName(name);
    component->SetParent(form.get());
    return component;
  }

  // Runs `action` and returns the message of the EgMpError it raises ("" when none).
  template <typename F>
  static std::string ErrorOf(F&& action) {
    try {
      action();
    } catch (const EgMpError& error) {
      return error.Message();
    }
    return "";
  }

  platform::sim::SimPlatform sim;
  std::unique_ptr<platform::TForm> form = std::make_unique<platform::TForm>(nullptr);
};

// The bytes of a short message, least significant first.
inline std::array<int, 4> Bytes(std::uint32_t msg) {
  return {static_cast<int>(msg & 0xFF), static_cast<int>((msg >> 8) & 0xFF),
          static_cast<int>((msg >> 16) & 0xFF), static_cast<int>(msg >> 24)};
}

}  // namespace testing_support
