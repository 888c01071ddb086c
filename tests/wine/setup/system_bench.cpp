// Figure (not a test): the install run's shortcut and registry phases and the uninstall run,
// each against a plain loop of the platform calls they make, on the same items in the same run,
// rounds alternating: 20 links (with the 1 ms pause after each), 20 registry values, and the
// uninstall of 99 files.

#include <windows.h>
// <windows.h> must come first.
#include <objbase.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/file_system.h"
#include "platform/files/profile_document.h"
#include "platform/files/whole_file.h"
#include "platform/system/registry.h"
#include "platform/system/shell_link.h"
#include "platform/win32/platform.h"
#include "platform/win32/wide_text.h"
#include "setup/install/install_run.h"
#include "setup/install/registry_phase.h"
#include "setup/install/shortcut_phase.h"
#include "setup/uninstall/uninstall_run.h"
#include "setup/util/fileutil.h"
#include "tests/wine/setup/bench_host.h"

namespace {

namespace registry = platform::registry;

using bench::BenchHost;

// Turns the performance counter into milliseconds: at 10,000,000 ticks a second, 25,000 ticks are
// 2.5 ms. The counter has no fixed starting date, so only the difference of two calls means
// anything.
double NowMs() {
  LARGE_INTEGER frequency;
  LARGE_INTEGER now;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&now);
  return 1000.0 * static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Sorts its own copy, so the caller's samples keep their round order. An even count gives the
// upper of the two middle values: with 4 samples, index 2, the third smallest. The list must not
// be empty; main makes sure of that by running at least one round.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// A name with a number, built by appending (GCC 12 warns, wrongly, about "x" + to_string(n)).
std::string Numbered(std::string_view prefix, int n, std::string_view suffix = {}) {
  return std::string(prefix).append(std::to_string(n)).append(suffix);
}

// These counts are also spelled out in the labels that main passes to Report, so a change here
// needs the same change there.
constexpr int kLinks = 20;
constexpr int kValues = 20;
constexpr int kFiles = 99;
// The whole tree under this key is deleted after each registry measure, so it must be a key that
// nothing else uses.
constexpr char kKey[] = "Software\\MelodanBench";

// Each measure gets a new run state, so nothing gathered in one round carries over into the next.
setup::InstallRun FreshRun(const std::string& target) {
  setup::InstallRun run;
  run.folders.target = target;
  run.folders.windows = "C:\\windows";
  run.folders.system = "C:\\windows\\system32";
  run.setupSpeed = 1;
  return run;
}

std::string ProgramsFolder() {
  return platform::shell::SpecialFolderPath(platform::shell::SpecialFolder::kPrograms).value_or("");
}

// Called after each link measure, outside its timing, so that the next one starts without the
// links. RemoveDirectoryW removes only an empty folder, so the group stays if anything besides the
// numbered links is in it.
void RemoveLinks() {
  const std::string group = ProgramsFolder() + "\\MelodanBench\\";
  for (int n = 1; n <= kLinks; ++n) (void)setup::DeleteFileForced(group + Numbered("", n, ".lnk"));
  RemoveDirectoryW(platform::win32::Wide(group).c_str());
}

double LinksThroughThePhase(const std::string& target) {
  // The plan is built before the clock starts; only the phase itself is timed.
  std::vector<setup::ShortcutEntry> plan;
  for (int n = 1; n <= kLinks; ++n) {
    plan.push_back({"(App)APP.EXE", Numbered("(Sta)MelodanBench\\", n)});
  }
  setup::InstallRun run = FreshRun(target);
  BenchHost host;
  const double start = NowMs();
  (void)setup::MakePlanShortcuts(plan, run, host);
  return NowMs() - start;
}

double LinksByTheirCalls(const std::string& target) {
  // The group folder is made before the clock starts, so this side counts the saving of the links
  // and nothing else.
  const std::string group = ProgramsFolder() + "\\MelodanBench\\";
  (void)setup::ForceFolders(group);
  const double start = NowMs();
  for (int n = 1; n <= kLinks; ++n) {
    (void)platform::shell::SaveLink(group + Numbered("", n, ".lnk"), target + "APP.EXE", target);
  }
  return NowMs() - start;
}

double ValuesThroughThePhase(const std::string& target) {
  std::vector<setup::RegistryEntry> plan;
  for (int n = 1; n <= kValues; ++n) {
    plan.push_back({std::string("(Cuser)") + kKey, Numbered("V", n), "(Str)(App)"});
  }
  setup::InstallRun run = FreshRun(target);
  BenchHost host;
  const double start = NowMs();
  (void)setup::WritePlanRegistry(plan, run, host);
  return NowMs() - start;
}

double ValuesByTheirCalls(const std::string& target) {
  const double start = NowMs();
  for (int n = 1; n <= kValues; ++n) {
    // The key is opened again for each value, not once before the loop, so 20 values cost 20
    // Create calls as well as 20 writes.
    registry::Key key;
    if (registry::Key::Create(registry::Root::kCurrentUser, kKey, key).Ok()) {
      (void)key.SetString(Numbered("V", n), target);
    }
  }
  return NowMs() - start;
}

// Both uninstall measures delete these files, so each calls this first, before its clock starts.
void MakeFiles(const std::string& target) {
  (void)setup::ForceFolders(target);
  for (int n = 1; n <= kFiles; ++n) {
    (void)platform::fs::WriteAll(target + Numbered("F", n, ".DAT"), std::string(2048, 'x'));
  }
}

double UninstallThroughTheRun(const std::string& root, const std::string& target) {
  MakeFiles(target);
  platform::profile::Document record;
  record.SetValue("SetupFolder", "Folder", target);
  for (int n = 1; n <= kFiles; ++n) {
    record.SetValue("DeleteFile", Numbered("File", n), target + Numbered("F", n, ".DAT"));
  }
  // The record lies in root, outside the target folder, so it does not keep that folder from being
  // empty once the listed files are gone.
  const std::string recordFile = root + "UNSETUP.INI";
  (void)platform::fs::WriteAll(recordFile, record.Bytes());
  setup::UninstallRequest request;
  request.recordFile = recordFile;
  request.tempFolder = root;
  request.windowsFolder = "C:\\windows\\";
  request.systemFolder = "C:\\windows\\system32\\";
  BenchHost host;
  const double start = NowMs();
  (void)setup::RunUninstall(request, host);
  return NowMs() - start;
}

// The folder goes last because RemoveDirectoryW fails while files remain in it. Unlike the run,
// this side has no record to read.
double UninstallByTheCalls(const std::string& target) {
  MakeFiles(target);
  const double start = NowMs();
  for (int n = 1; n <= kFiles; ++n) {
    DeleteFileW(platform::win32::Wide(target + Numbered("F", n, ".DAT")).c_str());
  }
  RemoveDirectoryW(platform::win32::Wide(target).c_str());
  return NowMs() - start;
}

// Samples of one subject: each round adds one to both lists.
struct Pair {
  std::vector<double> run;
  std::vector<double> calls;
};

// Divides the difference of the medians by the item count: 45 ms against 25 ms over 20 links gives
// 1.000 ms per item. The result is negative when the run was the faster side. For links it
// includes the pauses, which the plain loop does not make.
void Report(const char* what, const Pair& pair, int items) {
  const double run = Median(pair.run);
  const double calls = Median(pair.calls);
  std::printf("%-22s run %7.1f ms   plain calls %7.1f ms   overhead %.3f ms per item\n", what, run,
              calls, (run - calls) / items);
}

}  // namespace

int main(int argc, char** argv) {
  // atoi gives 0 for text that is no number, which becomes one round here.
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  platform::win32::InstallWin32Platform();
  // Shell links are COM objects, so COM has to be ready on this thread before the first link is
  // saved.
  if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 1;
  wchar_t tempPath[MAX_PATH];
  GetTempPathW(MAX_PATH, tempPath);
  const std::string root = platform::win32::Narrow(tempPath) + "system_bench\\";
  const std::string target = root + "APP\\";
  (void)setup::ForceFolders(target);
  Pair links, values, uninstall;
  for (int round = 0; round < rounds; ++round) {
    // Even rounds time the run first, odd rounds the plain calls. In round 1 runFirst is false, so
    // turn 0 takes the else branch and turn 1 the run. Neither side always profits from caches the
    // other has warmed.
    const bool runFirst = round % 2 == 0;
    for (int turn = 0; turn < 2; ++turn) {
      if ((turn == 0) == runFirst) {
        links.run.push_back(LinksThroughThePhase(target));
        RemoveLinks();
        values.run.push_back(ValuesThroughThePhase(target));
        (void)registry::DeleteTree(registry::Root::kCurrentUser, kKey);
        // The uninstall works in its own folder U, so removing it leaves APP, the target of the
        // other measures, in place.
        uninstall.run.push_back(UninstallThroughTheRun(root, root + "U\\"));
      } else {
        links.calls.push_back(LinksByTheirCalls(target));
        RemoveLinks();
        values.calls.push_back(ValuesByTheirCalls(target));
        (void)registry::DeleteTree(registry::Root::kCurrentUser, kKey);
        uninstall.calls.push_back(UninstallByTheCalls(root + "U\\"));
      }
    }
  }
  std::printf("median of %d rounds\n", rounds);
  Report("20 links (1 ms pause)", links, kLinks);
  Report("20 registry values", values, kValues);
  Report("uninstall of 99 files", uninstall, kFiles);
  CoUninitialize();
  return 0;
}
