/*
 * Makes signed copies of a build's programs in a scratch folder and redirects the build's input to
 * them. Prepare makes the folder, then stages the setup program and, if asked, the folder of
 * files; each stage copies a file first and signs only the copy. Success hands the changed input
 * back to the caller, and the object must then outlive the build, since its destructor removes the
 * copies. Shown turns paths in the copied folder of files back into the publisher's own.
 */
#include "tools/setup_disk/signed_inputs.h"

#include <filesystem>
#include <system_error>

#include "tools/console_text.h"

namespace tools {

namespace {

namespace stdfs = std::filesystem;

constexpr char kStagingSuffix[] = ".signing";
constexpr char kSetupName[] = "SETUP.EXE";

// File names compared as the platform compares them: regardless of ASCII case.
std::string Upper(const stdfs::path& name) {
  std::string text = PathText(name);
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  if (from.empty()) return;
  // The search resumes after the inserted text, so a replacement that contains the sought text
  // cannot loop: "a" to "aa" turns "aba" into "aabaa" and ends.
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// Signs the copy; a message names the original.
bool Sign(const Signer& signer, const stdfs::path& copy, const stdfs::path& original,
          std::string& problem) {
  problem = SignInPlace(signer, PathText(copy));
  ReplaceAll(problem, PathText(copy), PathText(original));
  return problem.empty();
}

bool IsProgram(const stdfs::path& name) {
  // The extension includes its dot and is compared in upper case, so "tool.Dll" counts as a
  // program and "dll" alone does not.
  const std::string extension = Upper(name.extension());
  return extension == ".EXE" || extension == ".DLL";
}

// A copy that keeps the file's date, which the setup's overwrite rule compares.
bool CopyWithDate(const stdfs::path& from, const stdfs::path& to, std::string& problem) {
  std::error_code error;
  stdfs::copy_file(from, to, error);
  if (!error) stdfs::last_write_time(to, stdfs::last_write_time(from, error), error);
  if (error)
    problem = PathText(from) + " cannot be copied to " + PathText(to) + ": " + error.message();
  return !error;
}

}  // namespace

SignedInputs::~SignedInputs() {
  // Stays empty unless MakeFolder itself made the folder, so one that was already there is never
  // removed here.
  if (folder_.empty()) return;
  std::error_code error;
  stdfs::remove_all(HostPath(folder_), error);
}

bool SignedInputs::Prepare(const Signer& signer, bool sources, setup::package::BuildInput& input,
                           std::string& problem) {
  // The stages edit this copy; the caller's input changes only once all of them have succeeded.
  setup::package::BuildInput staged = input;
  if (!MakeFolder(input.outFolder, problem) || !StageSetup(signer, staged, problem)) return false;
  if (sources && !StageFiles(signer, staged, problem)) return false;
  input = staged;
  return true;
}

// Beside the output, on its drive; an earlier one left by a stopped build is not ours to
// remove unseen.
bool SignedInputs::MakeFolder(const std::string& out, std::string& problem) {
  const std::string folder = out + kStagingSuffix;
  std::error_code error;
  if (stdfs::exists(HostPath(folder), error)) {
    problem = folder + " is in the way (left by a build that was stopped?); remove it";
    return false;
  }
  // A false result without an error means the folder already existed, so one that appeared since
  // the check above is refused too.
  if (!stdfs::create_directories(HostPath(folder), error) || error) {
    problem = folder + " cannot be made: " + error.message();
    return false;
  }
  folder_ = folder;
  return true;
}

bool SignedInputs::StageSetup(const Signer& signer, setup::package::BuildInput& input,
                              std::string& problem) {
  stdfs::path setup = HostPath(input.setupProgram);
  if (input.setupProgram.empty()) {
    // Used when the listing finds no match; the copy then fails with a message naming this path.
    setup = HostPath(input.filesFolder) / kSetupName;
    std::error_code error;
    for (const auto& entry : stdfs::directory_iterator(HostPath(input.filesFolder), error)) {
      // Takes the name as spelled on disk, such as "Setup.exe", which a case-sensitive host needs
      // to open it.
      if (Upper(entry.path().filename()) == kSetupName) setup = entry.path();
    }
  }
  const stdfs::path copy = HostPath(folder_) / kSetupName;
  if (!CopyWithDate(setup, copy, problem) || !Sign(signer, copy, setup, problem)) return false;
  input.setupProgram = PathText(copy);
  return true;
}

bool SignedInputs::StageFiles(const Signer& signer, setup::package::BuildInput& input,
                              std::string& problem) {
  const stdfs::path copies = HostPath(folder_) / "files";
  std::error_code error;
  stdfs::create_directory(copies, error);
  for (const auto& entry : stdfs::directory_iterator(HostPath(input.filesFolder), error)) {
    // Subfolders are skipped, not descended into.
    if (!entry.is_regular_file()) continue;
    const stdfs::path copy = copies / entry.path().filename();
    if (!CopyWithDate(entry.path(), copy, problem)) return false;
    // Other files are copied unsigned, because the build will read the whole folder from here.
    // SETUP.EXE is signed by StageSetup as a separate copy.
    if (!IsProgram(copy.filename()) || Upper(copy.filename()) == kSetupName) continue;
    if (!Sign(signer, copy, entry.path(), problem)) return false;
  }
  if (error) {
    problem = "the folder of files " + input.filesFolder + " cannot be listed: " + error.message();
    return false;
  }
  // Must be saved before filesFolder is overwritten below, or Shown would have no original path to
  // restore.
  files_ = input.filesFolder;
  stagedFiles_ = PathText(copies);
  input.filesFolder = stagedFiles_;
  return true;
}

std::string SignedInputs::Shown(std::string text) const {
  // With "app" staged as "out.signing/files", "out.signing/files/a.dll" reads "app/a.dll".
  if (!stagedFiles_.empty()) ReplaceAll(text, stagedFiles_, files_);
  return text;
}

}  // namespace tools
