// Reading the values of a setup script of 100 entries: ReadIniString reads the file afresh at
// every call (as it must for the files that change), the script's snapshot reads it once and
// answers from its index. Both give the same values.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "setup/util/ini_file.h"
#include "tests/bench/profile_script.h"

namespace {

void ReadEveryEntry(benchmark::State& state) {
  const profile_bench::Script script = profile_bench::MakeScript();
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / "profile_bench_SETUP.INI";
  std::ofstream(path, std::ios::binary)
      .write(script.bytes.data(), static_cast<std::streamsize>(script.bytes.size()));
  const std::string file = path.string();
  std::size_t next = 0;
  for (auto _ : state) {
    const profile_bench::Entry& entry = script.entries[next];
    benchmark::DoNotOptimize(setup::ReadIniString(entry.section, entry.key, "", file));
    next = (next + 1) % script.entries.size();
  }
  std::filesystem::remove(path);
}
BENCHMARK(ReadEveryEntry);

void ReadEveryEntryFromTheSnapshot(benchmark::State& state) {
  const profile_bench::Script script = profile_bench::MakeScript();
  const setup::IniSnapshot snapshot = setup::IniSnapshot::OfBytes(script.bytes);
  std::size_t next = 0;
  for (auto _ : state) {
    const profile_bench::Entry& entry = script.entries[next];
    benchmark::DoNotOptimize(snapshot.Read(entry.section, entry.key, ""));
    next = (next + 1) % script.entries.size();
  }
}
BENCHMARK(ReadEveryEntryFromTheSnapshot);

}  // namespace

BENCHMARK_MAIN();
