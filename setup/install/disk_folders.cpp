/*
 * Treats a folder named DISKn as one disk of a set and looks for a file in the siblings with
 * higher numbers. The search reads the current number from the folder's name, then builds each
 * sibling's path from the same parent and prefix. It ends at the first folder that holds the file.
 * No state is kept between calls.
 */
#include "setup/install/disk_folders.h"

#include "platform/files/file_system.h"
#include "setup/util/fileutil.h"
#include "setup/util/strutil.h"

namespace setup {

namespace {

constexpr std::string_view kDiskPrefix = "DISK";
// Far beyond any set; only a bound for the search.
constexpr int kLastDisk = 999;

std::string_view LastName(std::string_view folder) {
  while (!folder.empty() && folder.back() == '\\') folder.remove_suffix(1);
  const std::size_t slash = folder.find_last_of("\\:");
  return slash == std::string_view::npos ? folder : folder.substr(slash + 1);
}

std::string_view ParentOf(std::string_view folder) {
  while (!folder.empty() && folder.back() == '\\') folder.remove_suffix(1);
  const std::size_t slash = folder.find_last_of("\\:");
  // The separator stays with the parent: "D:\set\Disk1\" gives "D:\set\". A bare "Disk1" gives an
  // empty parent, so its sibling is a relative path too.
  return slash == std::string_view::npos ? std::string_view() : folder.substr(0, slash + 1);
}

}  // namespace

std::optional<int> DiskNumberOfFolder(std::string_view folder) {
  const std::string_view name = LastName(folder);
  // One to three digits must follow the prefix, so the number cannot overflow or exceed kLastDisk.
  if (name.size() <= kDiskPrefix.size() || name.size() > kDiskPrefix.size() + 3) return {};
  for (std::size_t i = 0; i < kDiskPrefix.size(); ++i) {
    const char c = name[i];
    // Clearing bit 0x20 turns an ASCII small letter into its capital: 'd' (0x64) becomes 'D'
    // (0x44).
    if ((c & ~0x20) != kDiskPrefix[i]) return {};
  }
  const std::string_view digits = name.substr(kDiskPrefix.size());
  if (digits.front() == '0') return {};
  int number = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return {};
    number = number * 10 + (c - '0');
  }
  return number;
}

std::string SiblingDiskFolder(std::string_view folder, int number) {
  const std::string_view name = LastName(folder);
  // The sibling keeps the spelling of the folder's own prefix ("Disk2" beside "Disk1").
  return std::string(ParentOf(folder)) + std::string(name.substr(0, kDiskPrefix.size())) +
         std::to_string(number) + "\\";
}

LaterDiskSearch FindOnLaterDisk(std::string_view folder, std::string_view relativePath) {
  LaterDiskSearch search;
  const std::optional<int> current = DiskNumberOfFolder(folder);
  if (!current) return search;
  for (int disk = *current + 1; disk <= kLastDisk; ++disk) {
    const std::string sibling = SiblingDiskFolder(folder, disk);
    // A gap ends the search: from DISK1 with DISK2 and DISK4 present, DISK4 is never looked in.
    if (!IsFolder(sibling)) break;
    search.lookedIn.push_back(sibling);
    if (platform::fs::FileExists(sibling + std::string(relativePath))) {
      search.folder = sibling;
      search.disk = disk;
      break;
    }
  }
  return search;
}

}  // namespace setup
