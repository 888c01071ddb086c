#pragma once
// A source checked against its disk's checksum list (SHA256.SUM, see
// setup/install/script/disk_checksums.h) before the run copies it: a disk that was damaged on its
// way to the user is found before it installs a broken program. A disk without a list, and a
// file its list does not name, install as they always did; so does a disk whose list is
// malformed, but the verdict says so, for the log.
//
// Each folder's list is read once, when the first of its sources is checked, and kept for the
// rest of the run. Paths are UTF-8 Windows paths. Nothing is thrown.

#include <map>
#include <string>

#include "platform/core/error.h"
#include "setup/install/script/disk_checksums.h"

namespace setup {

enum class SourceVerdict {
  kNoList,         // the source's folder holds no list: install as before
  kMalformedList,  // the folder's list is malformed or unreadable: taken as no list
  kMatches,        // listed, and the file's digest is the one listed
  kDamaged,        // listed, and the file's digest is another
  kNotListed,      // the folder's list does not name the file: install as before
  kUnreadable,     // listed, but the file cannot be read
};

struct SourceCheck {
  SourceVerdict verdict = SourceVerdict::kNoList;
  std::string listPath;   // the list looked for, beside the source
  std::string expected;   // kMatches, kDamaged: the digest listed
  std::string actual;     // kMatches, kDamaged: the file's digest
  platform::Error error;  // kUnreadable: the file's; kMalformedList: the list's, when unreadable
  std::string problem;    // kMalformedList: what is wrong with the list, for the log
};

class SourceChecker {
 public:
  SourceCheck Check(const std::string& source);

  // Forgets the lists read so far. For a disk changed in the same drive: the folder that held
  // one disk's list now holds another's.
  void Forget() { lists_.clear(); }

 private:
  struct FolderList {
    std::string path;
    bool present = false;
    platform::Error error;  // the read's failure, when the list is there but cannot be read
    DiskChecksumList list;
  };

  const FolderList& ListOf(const std::string& folder);

  std::map<std::string, FolderList> lists_;  // by DiskChecksumKey of the folder
};

}  // namespace setup
