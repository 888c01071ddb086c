/*
 * Has xorriso write a disk set's folder into an image under a partial name, then renames that to
 * the target. Both paths are made absolute before the child sees them. A failed run removes the
 * partial file and returns a reason, chosen from program not found, not started, or ended with a
 * bad status.
 */
#include "tools/setup_disk/disk_image.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "tools/console_text.h"
#include "tools/setup_disk/child_program.h"

namespace tools {

namespace {

namespace stdfs = std::filesystem;

constexpr char kVolume[] = "KAEDE_SETUP";
constexpr char kPartialSuffix[] = ".partial";

// xorriso's mkisofs emulation, by an argument vector. The paths are absolute, so none can be
// taken for an option.
std::vector<std::string> XorrisoArguments(const std::string& set, const std::string& output) {
  return {"xorriso", "-as", "mkisofs", "-quiet", "-input-charset", "UTF-8", "-J", "-joliet-long",
          "-r",      "-V",  kVolume,   "-o",     output,           set};
}

std::string Absolute(const std::string& path) {
  std::error_code error;
  // A path that cannot be made absolute is passed on as it was given.
  const stdfs::path full = stdfs::absolute(HostPath(path), error);
  return error ? path : PathText(full.lexically_normal());
}

}  // namespace

std::string MakeDiskImage(const std::string& set, const std::string& image) {
  const std::string target = Absolute(image);
  // The suffix is added to the full name, so the partial file lies in the target's folder and the
  // rename stays within one file system.
  const std::string partial = target + kPartialSuffix;
  std::error_code error;
  stdfs::remove(HostPath(partial), error);  // left by a run that was stopped
  const ChildRun run = RunChild(XorrisoArguments(Absolute(set), partial));
  if (!run.Succeeded()) {
    stdfs::remove(HostPath(partial), error);
    // missing implies not started, so it has to be tested first to give the advice on installing.
    if (run.missing) return "xorriso is not installed (Debian: apt-get install xorriso)";
    if (!run.started) return run.problem;
    const std::string tail = OutputTail(run);
    return "xorriso failed (exit status " + std::to_string(run.exitCode) + ")" +
           (tail.empty() ? std::string() : ": " + tail);
  }
  stdfs::rename(HostPath(partial), HostPath(target), error);
  if (error) {
    stdfs::remove(HostPath(partial), error);
    return partial + " cannot be renamed to " + target + ": " + error.message();
  }
  return {};
}

}  // namespace tools
