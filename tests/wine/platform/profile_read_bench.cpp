// Figure (not a test): ReadIniString against the platform's GetPrivateProfileStringA, both on
// the same setup script of 100 entries, each call reading one entry in turn.

#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/core/text.h"
#include "platform/files/whole_file.h"
#include "setup/util/ini_file.h"
#include "tests/bench/profile_script.h"

namespace {

// Times two ways of reading one setting with the performance counter, and prints the mean time per
// call of each and their ratio. main writes a generated script to the temp folder and gives one
// lambda per reader to the same timing loop, which passes it each entry in every round. Both
// readers run for a few rounds before the measured runs, and the script is deleted at the end.
double Seconds(LARGE_INTEGER from, LARGE_INTEGER to) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

template <typename Read>
double MicrosecondsPerCall(const profile_bench::Script& script, int rounds, Read read) {
  LARGE_INTEGER start;
  LARGE_INTEGER end;
  QueryPerformanceCounter(&start);
  for (int round = 0; round < rounds; ++round) {
    for (const profile_bench::Entry& entry : script.entries) read(entry);
  }
  QueryPerformanceCounter(&end);
  // The total is divided by rounds times entries: 2 seconds for 100 rounds of 100 entries is 2e6 /
  // 10000, or 200 us per call.
  return Seconds(start, end) * 1e6 / (static_cast<double>(rounds) * script.entries.size());
}

}  // namespace

int main() {
  const profile_bench::Script script = profile_bench::MakeScript();
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  const std::string path = std::string(temp).append("profile_read_bench_SETUP.INI");
  if (platform::fs::WriteAll(path, script.bytes).Failed()) return 1;

  const int rounds = 100;
  // Adds up the lengths returned and is printed at the end, so the compiler cannot drop the reads
  // as unused.
  std::size_t checksum = 0;
  auto ours = [&](const profile_bench::Entry& entry) {
    checksum += setup::ReadIniString(entry.section, entry.key, "", path).size();
  };
  auto platform = [&](const profile_bench::Entry& entry) {
    // Clearing the buffer is part of the measured time of each platform call.
    char buffer[256] = {};
    checksum += GetPrivateProfileStringA(entry.section.c_str(), entry.key.c_str(), "", buffer, 255,
                                         path.c_str());
  };
  MicrosecondsPerCall(script, 5, ours);  // warm-up of both
  MicrosecondsPerCall(script, 5, platform);
  const double ourTime = MicrosecondsPerCall(script, rounds, ours);
  const double platformTime = MicrosecondsPerCall(script, rounds, platform);
  std::printf("entries %zu, calls %d each\n", script.entries.size(),
              rounds * static_cast<int>(script.entries.size()));
  std::printf("ReadIniString            %8.2f us per call\n", ourTime);
  std::printf("GetPrivateProfileStringA %8.2f us per call\n", platformTime);
  std::printf("ratio ours / platform    %8.2f  (checksum %zu)\n", ourTime / platformTime, checksum);
  DeleteFileA(path.c_str());
  return 0;
}
