/*
 * Turns the list of files in a disk set into two texts, one for people and one for sha256sum. Both
 * are built from the list alone and returned as strings; writing them is left to the caller.
 * DiskFolderName gives both the same folder names.
 */
#include "setup/package/disk_manifest.h"

#include <algorithm>

#include "setup/install/script/disk_checksums.h"

namespace setup::package {

namespace {

// Text already as wide as the column or wider is returned whole; "512" at width 5 gets two blanks
// in front.
std::string PaddedLeft(std::string text, std::size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

std::uint64_t DiskBytes(const std::vector<ManifestFile>& files, std::size_t disk) {
  std::uint64_t total = 0;
  for (const ManifestFile& file : files) {
    if (file.disk == disk) total += file.size;
  }
  return total;
}

}  // namespace

std::string DiskFolderName(std::size_t disk) { return "DISK" + std::to_string(disk + 1); }

std::string ManifestText(const std::string& scriptName, const std::vector<ManifestFile>& files) {
  std::size_t disks = 0;
  std::size_t sizeWidth = 1;
  for (const ManifestFile& file : files) {
    // The highest disk index plus one, so files on disks 0 and 2 give three disks, the middle one
    // shown with 0 bytes. An empty list gives none.
    disks = std::max(disks, file.disk + 1);
    sizeWidth = std::max(sizeWidth, std::to_string(file.size).size());
  }
  std::string text = "Setup disk set made from " + scriptName + ": " + std::to_string(disks) +
                     (disks == 1 ? " disk" : " disks") + ", " + std::to_string(files.size()) +
                     " files.\nEach line: disk, size in bytes, SHA-256, name on the disk, and "
                     "where it came from. SHA256SUMS holds the same checksums for sha256sum "
                     "-c, and each disk's " +
                     kDiskChecksumsName + " those of its own files.\n";
  for (std::size_t disk = 0; disk < disks; ++disk) {
    text.append("\n").append(DiskFolderName(disk)).append(" (");
    text.append(std::to_string(DiskBytes(files, disk))).append(" bytes)\n");
    // Goes through the whole list for each disk, so the files need not be sorted by disk.
    for (const ManifestFile& file : files) {
      if (file.disk != disk) continue;
      text += std::to_string(disk + 1) + "  " + PaddedLeft(std::to_string(file.size), sizeWidth) +
              "  " + file.sha256 + "  " + file.name;
      if (!file.origin.empty()) text += "  (" + file.origin + ")";
      text += "\n";
    }
  }
  return text;
}

std::string ChecksumsText(const std::vector<ManifestFile>& files) {
  std::string text;
  for (const ManifestFile& file : files) {
    // Keeps the order of the list.
    text += file.sha256 + "  " + DiskFolderName(file.disk) + "/" + file.name + "\n";
  }
  return text;
}

}  // namespace setup::package
