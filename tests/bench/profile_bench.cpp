// ReadIniString on a setup script of 100 entries: one call reads the file afresh and finds one
// value, as the setup program does it for every entry of its script.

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

}  // namespace

BENCHMARK_MAIN();
