#pragma once
// Disk sets laid out as folders (DISK1\, DISK2\, … as the disk builder makes them), copied to a
// share or one CD: the next disk is the sibling folder, and nobody needs to swap media.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace setup {

// n when the folder's last name is "DISKn" (any case, n from 1, no leading zero); with or
// without its trailing backslash.
std::optional<int> DiskNumberOfFolder(std::string_view folder);

// The folder of disk `number` beside `folder` (a DISKn folder), with its trailing backslash.
std::string SiblingDiskFolder(std::string_view folder, int number);

struct LaterDiskSearch {
  std::string folder;  // the sibling folder holding the file, with its backslash; empty: none
  int disk = 0;        // its number
  std::vector<std::string> lookedIn;  // every folder looked in, in order
};

// Looks for `relativePath` in the disks after the DISKn folder `folder`, one after another while
// their folders exist. Nothing is looked in when `folder` is not a DISKn folder.
LaterDiskSearch FindOnLaterDisk(std::string_view folder, std::string_view relativePath);

}  // namespace setup
