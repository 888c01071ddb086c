// Figure (not a test): the install run's copy of a package against a plain loop of the platform's
// CopyFileW over the same files, in the same run, rounds alternating. "small": 99 files of 1 to
// 4 KiB with a pause of 1 ms after each (the smallest the script allows); "large": 20 files of
// 10 MiB; a third argument "silent" runs without the pauses, as SETUP.EXE /S does. Prints the
// median of each, the overhead per file and what a pause of 1 ms takes. A fourth argument
// "checksums" times, in the same rounds, the install run from the disk with its checksum list
// (SHA256.SUM, each source checked before its copy) as well. Every run also times loops of
// setup::CopyFileForced (the copy the install run made before: straight to the destination) and
// setup::CopyFileWhole (the one it makes now: under a temporary name, put in place when whole),
// so that the temporary name's own cost shows per file and as a ratio of the install run.

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/text.h"
#include "platform/files/digest.h"
#include "platform/files/whole_file.h"
#include "platform/ui/application.h"
#include "platform/win32/platform.h"
#include "platform/win32/wide_text.h"
#include "setup/install/script/disk_checksums.h"
#include "setup/install/setup_run.h"
#include "setup/util/fileutil.h"
#include "tests/wine/setup/bench_host.h"

namespace {

using bench::BenchHost;

double NowMs() {
  LARGE_INTEGER frequency;
  LARGE_INTEGER now;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&now);
  return 1000.0 * static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

struct Package {
  std::string disk;  // with a trailing backslash
  std::vector<std::string> names;
  std::string script;
  std::size_t bytes = 0;
};

Package MakePackage(const std::string& root, bool large) {
  Package package;
  package.disk = root + "DISK\\";
  (void)setup::ForceFolders(package.disk);
  const int count = large ? 20 : 99;
  std::string files;
  for (int n = 1; n <= count; ++n) {
    const std::string name = std::string("F").append(std::to_string(n)).append(".DAT");
    const std::size_t size = large ? (10u << 20) : 1024u * (1 + n % 4);
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + n) & 0xFF);
    (void)platform::fs::WriteAll(package.disk + name, bytes);
    package.names.push_back(name);
    package.bytes += size;
    files.append("File").append(std::to_string(n)).append("=(App)\\").append(name).append("\r\n");
  }
  package.script = "[Extend]\r\nSetupSpeed=1\r\n[CopyFile]\r\n" + files;
  return package;
}

bool silentRuns = false;  // "silent": as SETUP.EXE /S, no pause after a step

std::string ChecksumList(const Package& package) {
  std::vector<setup::DiskChecksum> files;
  for (const std::string& name : package.names) {
    setup::DiskChecksum file{name, {}};
    (void)platform::fs::FileSha256Hex(package.disk + name, file.sha256);
    files.push_back(file);
  }
  std::string text;
  (void)setup::DiskChecksumsText(files, text);
  return text;
}

double RunEngine(const Package& package, const std::string& target, const std::string& temp) {
  setup::SetupRequest request;
  request.script = setup::ScriptBytesReader(package.script);
  request.sourceFolder = package.disk;
  request.folders.programFiles = "C:\\Program Files";
  request.folders.windows = "C:\\windows";
  request.folders.system = "C:\\windows\\system32";
  request.folders.temp = temp;
  request.setupSpeed = 1;
  request.folderBoxText = target;
  request.overwrite = false;
  BenchHost host;
  host.silent = silentRuns;
  const double start = NowMs();
  const setup::SetupProgress progress = setup::RunSetupToTheLastFile(request, host);
  const double elapsed = NowMs() - start;
  if (progress.end != setup::PhaseEnd::kDone || progress.run.failureCount != 0) {
    std::fprintf(stderr, "the run failed:\n%s\n", progress.run.failureText.c_str());
    std::exit(1);
  }
  // The run's own start pause (1 s before the abort button is offered) is not copying.
  return silentRuns ? elapsed : elapsed - 1000.0;
}

double RunCopyLoop(const Package& package, const std::string& target) {
  (void)setup::ForceFolders(target);
  const double start = NowMs();
  for (const std::string& name : package.names) {
    const std::wstring from = platform::win32::Wide(package.disk + name);
    const std::wstring to = platform::win32::Wide(target + name);
    CopyFileW(from.c_str(), to.c_str(), FALSE);
  }
  return NowMs() - start;
}

double RunLoopOf(platform::Error (*copy)(const std::string&, const std::string&),
                 const Package& package, const std::string& target) {
  (void)setup::ForceFolders(target);
  const double start = NowMs();
  for (const std::string& name : package.names) (void)copy(package.disk + name, target + name);
  return NowMs() - start;
}

void Clear(const Package& package, const std::string& target) {
  for (const std::string& name : package.names) (void)setup::DeleteFileForced(target + name);
  RemoveDirectoryW(platform::win32::Wide(target).c_str());
}

// One measure, its target cleared after it.
template <typename Run>
double Timed(const Package& package, const std::string& target, Run run) {
  const double ms = run();
  Clear(package, target);
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  const bool large = argc > 1 && std::strcmp(argv[1], "large") == 0;
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  silentRuns = argc > 3 && std::strcmp(argv[3], "silent") == 0;
  const bool checksums = argc > 4 && std::strcmp(argv[4], "checksums") == 0;
  platform::win32::InstallWin32Platform();
  wchar_t tempPath[MAX_PATH];
  GetTempPathW(MAX_PATH, tempPath);
  const std::string root = platform::win32::Narrow(tempPath) + "install_bench\\";
  const Package package = MakePackage(root, large);
  const std::string engineTarget = root + "ENGINE\\";
  const std::string copyTarget = root + "COPY\\";
  const std::string listPath = package.disk + setup::kDiskChecksumsName;
  const std::string list = checksums ? ChecksumList(package) : std::string();
  // Each measure is timed once a round; which goes first turns: none always finds the caches as
  // another left them.
  std::vector<std::function<double()>> measures = {
      [&] {
        return Timed(package, engineTarget, [&] { return RunEngine(package, engineTarget, root); });
      },
      [&] { return Timed(package, copyTarget, [&] { return RunCopyLoop(package, copyTarget); }); },
      [&] {
        return Timed(package, copyTarget,
                     [&] { return RunLoopOf(setup::CopyFileForced, package, copyTarget); });
      },
      [&] {
        return Timed(package, copyTarget,
                     [&] { return RunLoopOf(setup::CopyFileWhole, package, copyTarget); });
      }};
  if (checksums) {
    measures.push_back([&] {
      (void)platform::fs::WriteAll(listPath, list);
      const double ms =
          Timed(package, engineTarget, [&] { return RunEngine(package, engineTarget, root); });
      (void)setup::DeleteFileForced(listPath);
      return ms;
    });
  }
  std::vector<std::vector<double>> times(measures.size());
  const int turns = static_cast<int>(measures.size());
  for (int round = 0; round < rounds; ++round) {
    for (int turn = 0; turn < turns; ++turn) {
      const int which = (round + turn) % turns;
      times[which].push_back(measures[which]());
    }
  }
  const double files = static_cast<double>(package.names.size());
  const double engineMs = Median(times[0]);
  const double copyMs = Median(times[1]);
  const double forcedMs = Median(times[2]);
  const double wholeMs = Median(times[3]);
  std::printf("%s package, %d files, median of %d rounds\n", large ? "large" : "small",
              static_cast<int>(files), rounds);
  std::printf("install run: %.1f ms   CopyFileW loop: %.1f ms   ratio %.2f\n", engineMs, copyMs,
              engineMs / copyMs);
  std::printf("overhead per file: %.3f ms (%s)\n", (engineMs - copyMs) / files,
              silentRuns ? "silent, no pause" : "of which the pause after each file: 1 ms");
  // The install run copies through CopyFileWhole; before, it copied with CopyFileForced.
  const double renameMs = wholeMs - forcedMs;
  std::printf(
      "temporary names: CopyFileWhole loop %.1f ms   CopyFileForced loop %.1f ms   ratio %.3f   "
      "%.3f ms per file\n",
      wholeMs, forcedMs, wholeMs / forcedMs, renameMs / files);
  std::printf("install run against the same run without temporary names: ratio %.3f\n",
              engineMs / (engineMs - renameMs));
  if (checksums) {
    const double checkedMs = Median(times[4]);
    const double bytes = static_cast<double>(package.bytes);
    std::printf(
        "install run from a disk with its checksum list: %.1f ms   ratio %.2f to the run "
        "without   %.3f ms per file for the checks   %.0f MB/s checked\n",
        checkedMs, checkedMs / engineMs, (checkedMs - engineMs) / files,
        bytes / 1000.0 / (checkedMs - engineMs));
  }
  BenchHost host;
  const double pauseStart = NowMs();
  for (int n = 0; n < 100; ++n) host.Pause(1);
  std::printf("a pause of 1 ms takes %.3f ms here\n", (NowMs() - pauseStart) / 100);
  for (const std::string& name : package.names) (void)setup::DeleteFileForced(package.disk + name);
  return 0;
}
