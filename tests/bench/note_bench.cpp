// Cost of one note on the simulated device, beside the cost of one plain virtual call measured
// in the same run (the note path makes three: send, receive and the device call).

#include <benchmark/benchmark.h>

#include <memory>

#include "keyboard/midipipe/midpipe1.h"
#include "platform/services.h"
#include "platform/sim/platform.h"

namespace {

// A device that only counts, so the benchmark measures the pipe and not the recording.
class CountingMidiOut final : public platform::MidiOutService {
 public:
  platform::MmResult GetDevCaps(std::uint16_t id, platform::MidiOutCaps& caps) override {
    if (id != 0) return platform::kMmBadDeviceId;
    caps.productName = "bench";
    return 0;
  }
  platform::MmResult Open(platform::MidiOutHandle* h, std::uint16_t, platform::WindowHandle,
                          std::uintptr_t, std::uint32_t) override {
    *h = 1;
    return 0;
  }
  platform::MmResult ShortMsg(platform::MidiOutHandle, std::uint32_t msg) override {
    sum += msg;
    return 0;
  }
  platform::MmResult PrepareHeader(platform::MidiOutHandle, platform::MidiHeader*,
                                   std::uint32_t) override {
    return 0;
  }
  platform::MmResult LongMsg(platform::MidiOutHandle, platform::MidiHeader*,
                             std::uint32_t) override {
    return 0;
  }
  platform::MmResult UnprepareHeader(platform::MidiOutHandle, platform::MidiHeader*,
                                     std::uint32_t) override {
    return 0;
  }
  platform::MmResult Reset(platform::MidiOutHandle) override { return 0; }
  platform::MmResult Close(platform::MidiOutHandle) override { return 0; }
  std::uint64_t sum = 0;
};

void BM_NoteOnThroughPipe(benchmark::State& state) {
  platform::sim::SimPlatform sim;
  CountingMidiOut device;
  platform::InstallServices(platform::Services{&sim.windows, &device, &sim.memory});
  {
    platform::TForm form(nullptr);
    form.Show();
    auto* note = new midipipe::TgMpCreateNote(&form);
    auto* out = new midipipe::TgMpdMidiOut(&form);
    out->SetParent(&form);
    note->SetReceiver(out);
    out->SetActive(true);
    for (auto _ : state) note->NoteOn();
    benchmark::DoNotOptimize(device.sum);
  }
  platform::InstallServices(platform::Services{&sim.windows, &sim.midi, &sim.memory});
}
BENCHMARK(BM_NoteOnThroughPipe);

struct Base {
  virtual ~Base() = default;
  virtual void Call(std::uint32_t v) = 0;
};
struct Derived final : Base {
  void Call(std::uint32_t v) override { sum += v; }
  std::uint64_t sum = 0;
};

void BM_PlainVirtualCall(benchmark::State& state) {
  std::unique_ptr<Base> object = std::make_unique<Derived>();
  Base* volatile target = object.get();  // keep the call virtual
  std::uint32_t v = 0;
  for (auto _ : state) target->Call(++v);
  benchmark::DoNotOptimize(static_cast<Derived*>(object.get())->sum);
}
BENCHMARK(BM_PlainVirtualCall);

}  // namespace

BENCHMARK_MAIN();
