#pragma once
// The checksum list that each disk of a set carries beside its files, SHA256.SUM: the disk
// builder writes it, SETUP reads it to find a damaged source before copying it. It is in the
// form of sha256sum's check files, so that "sha256sum -c SHA256.SUM" in the disk's folder checks
// a disk with standard tools, on any machine.
//
// The form, as written: one line per file of the disk (the list itself left out), 64 lower-case
// hexadecimal digits, two blanks, the file's name as it lies on the disk (UTF-8), LF; the lines
// sorted by the names' bytes. The same files give the same bytes.
//
// As read, besides that: upper-case digits, sha256sum's binary mark ("DIGEST *NAME"), CR LF line
// ends and a last line without its LF, all of which sha256sum and text editors may leave. The
// list is malformed when it holds no line at all, or any line of another shape: an empty one,
// a digest that is not 64 hexadecimal digits, no name, a name with a path or a drive in it or
// another character that file names cannot hold (\ / : * ? " < > | and control characters), or a
// name listed twice. A malformed list is no list: nothing of it is
// believed.
//
// Names compare regardless of ASCII case, as the platform finds files ("viewer.ex_" is
// VIEWER.EX_); other characters compare as they are. Nothing is thrown.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/error.h"

namespace setup {

// The list's name in each disk's folder.
inline constexpr char kDiskChecksumsName[] = "SHA256.SUM";
// The largest list read: a line per file of up to 255 characters, for more files than a disk
// of 650 MB holds in practice. A larger file is no list of ours.
inline constexpr std::uint64_t kLargestDiskChecksums = std::uint64_t{4} << 20;

struct DiskChecksum {
  std::string name;    // as it lies on the disk
  std::string sha256;  // 64 lower-case hexadecimal digits
};

// The bytes that a file of this name adds to the list: what a disk builder counts in a disk's
// capacity before the digests are known.
std::uint64_t DiskChecksumLineBytes(std::string_view name);

// The name can stand on a line of the list: a file's name alone, which the platform could hold.
bool IsListableName(std::string_view name);

// The key a name is looked up by: its ASCII letters in upper case.
std::string DiskChecksumKey(std::string_view name);

// The list's text for `files`, in any order. error::kInvalidName for a name the list cannot
// hold, error::kInvalidData for a digest not written as above, error::kInvalidParameter for a
// name given twice (in any case); `text` is empty then.
platform::Error DiskChecksumsText(std::vector<DiskChecksum> files, std::string& text);

// A list as read.
struct DiskChecksumList {
  // Empty for a well-formed list; else what is wrong, for the log ("line 3: no name"), and the
  // list holds nothing.
  std::string problem;
  std::map<std::string, std::string> digests;  // DiskChecksumKey(name) -> lower-case digest

  bool Malformed() const { return !problem.empty(); }
  // The digest listed for `name`, or nullptr.
  const std::string* Find(std::string_view name) const;
};

DiskChecksumList ParseDiskChecksums(std::string_view text);

}  // namespace setup
