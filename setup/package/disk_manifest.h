#pragma once
// The manifest of a disk set: every file of every disk with its size and SHA-256, and where it
// came from, so that a copy can be checked before it is shipped or installed. Two texts: one for
// people, and the checksums in the form of sha256sum's check files ("HASH  DISK1/SETUP.EXE"), so
// that standard tools verify a copy. Nothing of the time or the machine goes into either: the
// same disks give the same bytes.

#include <cstdint>
#include <string>
#include <vector>

namespace setup::package {

struct ManifestFile {
  std::size_t disk = 0;    // from 0
  std::string name;        // on the disk (UTF-8)
  std::uint64_t size = 0;  // bytes on the disk
  std::string sha256;      // 64 lower-case hexadecimal digits
  std::string origin;      // for people: "compressed from Melodan.exe", "the setup script" ...
};

// The folder of disk n (from 0) inside a disk set: "DISK1", "DISK2" ...
std::string DiskFolderName(std::size_t disk);

// The text for people (UTF-8, LF line ends): a heading, then one line per file by disk.
std::string ManifestText(const std::string& scriptName, const std::vector<ManifestFile>& files);
// The checks file: "HASH  DISKn/NAME" per line, LF line ends.
std::string ChecksumsText(const std::vector<ManifestFile>& files);

inline constexpr char kManifestName[] = "MANIFEST.TXT";
inline constexpr char kChecksumsName[] = "SHA256SUMS";

}  // namespace setup::package
