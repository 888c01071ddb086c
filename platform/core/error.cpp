/*
 * Prints an error as its decimal code, followed by a name in parentheses when the table has one.
 * The table is matched on the whole Error value, so its order does not matter as long as no code
 * appears twice.
 */
#include "platform/core/error.h"

#include <ostream>

namespace platform {

namespace {

// Returns null for a code without an entry, and callers must test for that before printing.
const char* NameOf(Error error) {
  struct Named {
    Error error;
    const char* name;
  };
  static constexpr Named kNames[] = {
      {error::kFileNotFound, "file not found"},
      {error::kPathNotFound, "path not found"},
      {error::kAccessDenied, "access denied"},
      {error::kNotEnoughMemory, "not enough memory"},
      {error::kInvalidData, "invalid data"},
      {error::kNoMoreFiles, "no more files"},
      {error::kSharingViolation, "sharing violation"},
      {error::kFileExists, "file exists"},
      {error::kDiskFull, "disk full"},
      {error::kInvalidName, "invalid name"},
      {error::kDirectoryNotEmpty, "directory not empty"},
      {error::kAlreadyExists, "already exists"},
      {error::kFileTooLarge, "file too large"},
      {error::kFilenameTooLong, "file name too long"},
      {error::kDirectoryNameInvalid, "directory name invalid"},
      {error::kInvalidParameter, "invalid parameter"},
      {error::kKeyDeleted, "key deleted"},
      {error::kClassNotRegistered, "class not registered"},
      {error::kNoUnicodeTranslation, "no Unicode translation"},
  };
  for (const Named& named : kNames) {
    if (named.error == error) return named.name;
  }
  // Success and kLockViolation have no entry, so they print as the bare numbers 0 and 33.
  return nullptr;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, Error error) {
  out << error.Code();
  if (const char* name = NameOf(error)) out << " (" << name << ")";
  return out;
}

}  // namespace platform
