/*
 * Compares a source file with the SHA-256 digest listed for it in its own folder. Check splits the
 * path, gets the folder's list through ListOf and hashes the file only when the list names it.
 * Lists are cached by folder, including the finding that there is none, so after a disk change
 * Forget has to be called before the next Check.
 */
#include "setup/install/source_check.h"

#include "platform/files/digest.h"
#include "platform/files/whole_file.h"

namespace setup {

namespace {

namespace fs = platform::fs;

struct SplitSource {
  std::string folder;  // with its separator ("A:\DISK1\"), or empty
  std::string name;
};

// A Windows path takes "\" and "/" between its levels, and a drive may stand before a name.
SplitSource Split(const std::string& source) {
  // Cuts after the last separator of either kind: "A:\DISK1\SETUP.EXE" gives "A:\DISK1\" and
  // "SETUP.EXE", and "A:SETUP.EXE" gives "A:" and "SETUP.EXE".
  const std::size_t separator = source.find_last_of("\\/:");
  if (separator == std::string::npos) return {{}, source};
  return {source.substr(0, separator + 1), source.substr(separator + 1)};
}

bool IsMissing(platform::Error error) {
  return error == platform::error::kFileNotFound || error == platform::error::kPathNotFound;
}

}  // namespace

const SourceChecker::FolderList& SourceChecker::ListOf(const std::string& folder) {
  const std::string key = DiskChecksumKey(folder);
  if (const auto kept = lists_.find(key); kept != lists_.end()) return kept->second;
  // The entry is made before the read, so a missing list is remembered too. References into a
  // std::map survive later insertions, so the one returned holds until Forget clears the map.
  FolderList& made = lists_[key];
  made.path = folder + kDiskChecksumsName;
  std::string text;
  const platform::Error read = fs::ReadAll(made.path, text, kLargestDiskChecksums);
  if (IsMissing(read)) return made;
  // Set before the failure test: a list that exists but cannot be read is reported with its
  // problem, not mistaken for a disk without one.
  made.present = true;
  if (read.Failed()) {
    made.error = read;
    made.list.problem = read == platform::error::kFileTooLarge ? "larger than any list of a disk"
                                                               : "it cannot be read";
    return made;
  }
  made.list = ParseDiskChecksums(text);
  return made;
}

SourceCheck SourceChecker::Check(const std::string& source) {
  const SplitSource split = Split(source);
  const FolderList& folder = ListOf(split.folder);
  SourceCheck check;
  check.listPath = folder.path;
  // The verdict is still its default, kNoList.
  if (!folder.present) return check;
  if (folder.list.Malformed()) {
    check.verdict = SourceVerdict::kMalformedList;
    // Holds an error only when the list could not be read; for one that was read but does not
    // parse, the problem text alone tells why.
    check.error = folder.error;
    check.problem = folder.list.problem;
    return check;
  }
  const std::string* listed = folder.list.Find(split.name);
  if (listed == nullptr) {
    check.verdict = SourceVerdict::kNotListed;
    return check;
  }
  // Filled in before the file is hashed, so it is set for an unreadable file as well.
  check.expected = *listed;
  check.error = fs::FileSha256Hex(source, check.actual);
  if (check.error.Failed()) {
    check.verdict = SourceVerdict::kUnreadable;
  } else {
    check.verdict =
        check.actual == check.expected ? SourceVerdict::kMatches : SourceVerdict::kDamaged;
  }
  return check;
}

}  // namespace setup
