// The script checker on a script as large as the format allows in its main groups: 99 files (ten
// of them compressed components of 64 KiB marked /R, the rest 1 KiB texts in two folders), 20
// shortcuts and 20 registry values, on a source folder that holds every file. One iteration is
// the whole check: reading the script, its lines and values, listing the disk, reading and
// expanding the components and their export tables.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/text.h"
#include "setup/package/script_check.h"
#include "tests/native/setup/package/disk_files.h"

namespace {

using namespace setup::package;

std::string Number(int n) { return std::to_string(n); }

void CheckALargeScript(benchmark::State& state) {
  const package_test::DiskFolder disk;
  disk.Put("SETUP.EXE", package_test::MakePe({}, false, false));
  std::string component = package_test::MakePe({"DllCanUnloadNow", "DllRegisterServer"});
  component.resize(64 * 1024, '\x90');
  std::string script =
      "[Title]\r\nSetup=ビューア "
      "セットアップ\r\n[ProgramID]\r\nID=VIEWER\r\n[DefaultFolder]\r\nFolder=(Prg)\\Viewer\r\n"
      "[MakeFolder]\r\nFolder1=(App)\\BIN\r\nFolder2=(App)\\DATA\r\n[CopyFile]\r\n";
  for (int n = 1; n <= 99; ++n) {
    if (n % 10 == 0) {
      const std::string name = "CTL" + Number(n);
      disk.Put(name + ".DL_", package_test::StoreAsSzdd(component, 'L'));
      script += "File" + Number(n) + "=(App)\\BIN\\" + name + ".DL_,/R\r\n";
    } else {
      const std::string name = "DATA" + Number(n) + ".TXT";
      disk.Put(name, std::string(1024, 'x'));
      script += "File" + Number(n) + "=(App)\\DATA\\" + name + "\r\n";
    }
  }
  script += "[ShortCut]\r\n";
  for (int n = 1; n <= 20; ++n) {
    const int text = n + (n - 1) / 9;  // the texts: every number but the tens
    script += "Make" + Number(n) + "=(App)\\DATA\\DATA" + Number(text) + ".TXT\r\n";
    script += "Name" + Number(n) + "=(Sta)Viewer\\データ " + Number(n) + ",(App)\\DATA\r\n";
  }
  script += "[Registry]\r\n";
  for (int n = 1; n <= 20; ++n) {
    script += "Key" + Number(n) + "=(Local)SOFTWARE\\Vendor\\Viewer\\" + Number(n) + "\r\n";
    script += "Name" + Number(n) + "=Path\r\nValue" + Number(n) + "=(Str)(App)DATA\r\n";
  }
  disk.Put("SETUP.INI", platform::text::Utf8ToSjis(script));

  const CheckInput input{disk.At("SETUP.INI"), {disk.Path()}, {}};
  // The script is clean: a finding would be a fault of the script made here, or of the checker.
  const std::vector<Finding> first = CheckScript(input);
  if (!first.empty()) state.SkipWithError(FormatBrief("SETUP.INI", first).c_str());
  std::size_t findings = 0;
  for (auto _ : state) {
    const std::vector<Finding> found = CheckScript(input);
    findings = found.size();
    benchmark::DoNotOptimize(found);
  }
  state.counters["findings"] = static_cast<double>(findings);
}
BENCHMARK(CheckALargeScript)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
