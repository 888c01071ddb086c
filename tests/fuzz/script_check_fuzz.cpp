// Fuzz target: any bytes as a setup script for the script checker, on a source disk that holds a
// few files the fuzzer may name (a text, a compressed library, a library, a compressed file that
// records no name); the same bytes as a program file read for its exports, plain and expanded.
// Nothing may crash, hang or leak; every finding has a text and a line the script has.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/files/lz/szdd.h"
#include "setup/package/pe_exports.h"
#include "setup/package/script_check.h"
#include "tests/native/setup/package/disk_files.h"

namespace {

using namespace setup::package;

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

const package_test::DiskFolder& Disk() {
  static const package_test::DiskFolder disk;
  static const bool filled = [] {
    disk.Put("SETUP.EXE", package_test::MakePe({}, false, false));
    disk.Put("A.TXT", "text\r\n");
    disk.Put("C.DL_", package_test::StoreAsSzdd(package_test::MakePe({"DllRegisterServer"}), 'L'));
    disk.Put("P.DLL", package_test::MakePe({"DllRegisterServer"}, true));
    disk.Put("N.EX_", package_test::StoreAsSzdd("MZ", '\0'));
    return true;
  }();
  (void)filled;
  return disk;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const package_test::DiskFolder& disk = Disk();

  CheckInput input;
  input.scriptPath = disk.At("SETUP.INI");
  input.sourceFolders = {disk.Path(), disk.Path()};
  const std::vector<Finding> findings = CheckScriptBytes(bytes, input);
  const std::vector<QuotedLine> lines = QuoteLines(bytes);
  for (const Finding& finding : findings) {
    Check(!finding.text.empty());
    Check(finding.line >= 0 && static_cast<std::size_t>(finding.line) <= lines.size());
  }
  (void)FormatBrief("SETUP.INI", findings);
  (void)FormatForPeople("SETUP.INI", findings, lines);

  const PeExports exports = ReadPeExports(bytes);
  Check(exports.status == PeStatus::kOk || exports.names.empty());
  std::string expanded;
  if (platform::lz::Expand(bytes, expanded) == platform::lz::ExpandResult::kOk) {
    (void)ReadPeExports(expanded);
  }
  return 0;
}
