// A keyboard-made record of 100 000 lines converted to a Standard MIDI File and back, timed
// against reading and writing its text form (the record file) in the same run. The counters give
// bytes per second of the form each side reads or writes.

#include <benchmark/benchmark.h>

#include "keyboard/record/midi_file.h"
#include "keyboard/record/record_format.h"
#include "tests/shared/keyboard_records.h"

namespace {

using namespace melodan;

const std::vector<std::string>& Record() {
  static const std::vector<std::string> lines = fixtures::KeyboardRecords(7).Make(100000);
  return lines;
}

void Report(benchmark::State& state, std::size_t bytes) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  state.counters["lines"] = static_cast<double>(Record().size());
}

void RecordToMidi(benchmark::State& state) {
  std::size_t size = 0;
  for (auto _ : state) {
    const std::string file = midifile::RecordToMidi(Record());
    size = file.size();
    benchmark::DoNotOptimize(file.data());
  }
  Report(state, size);
}
BENCHMARK(RecordToMidi)->Unit(benchmark::kMillisecond);

void MidiToRecord(benchmark::State& state) {
  const std::string file = midifile::RecordToMidi(Record());
  for (auto _ : state) {
    const midifile::MidiReadResult read = midifile::MidiToRecord(file, 1000000);
    if (read.lines.size() != Record().size()) state.SkipWithError("lines lost");
    benchmark::DoNotOptimize(read.lines.data());
  }
  Report(state, file.size());
}
BENCHMARK(MidiToRecord)->Unit(benchmark::kMillisecond);

void FileFromLines(benchmark::State& state) {
  std::size_t size = 0;
  for (auto _ : state) {
    const std::string file = record::FileFromLines(Record());
    size = file.size();
    benchmark::DoNotOptimize(file.data());
  }
  Report(state, size);
}
BENCHMARK(FileFromLines)->Unit(benchmark::kMillisecond);

void LinesFromFile(benchmark::State& state) {
  const std::string file = record::FileFromLines(Record());
  for (auto _ : state) {
    const std::vector<std::string> lines = record::LinesFromFile(file);
    benchmark::DoNotOptimize(lines.data());
  }
  Report(state, file.size());
}
BENCHMARK(LinesFromFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
