#pragma once
// A published disk set as one CD image: an ISO 9660 file system with Joliet names (the disks'
// long and Japanese names as they are) and Rock Ridge, made by xorriso from the set's folder:
// DISK1, DISK2 ..., MANIFEST.TXT and SHA256SUMS at its root. SETUP finds a later disk in the
// DISKn folder beside DISK1, so an install from the CD asks for no disk. Paths are UTF-8 host
// paths. Nothing is thrown.

#include <string>

namespace tools {

// Makes `image` from the folder `set`. The image is written under a temporary name beside it
// and renamed into place only when xorriso succeeded, so `image` never holds half an image (an
// earlier image stays until then). Returns "" or why no image was made.
std::string MakeDiskImage(const std::string& set, const std::string& image);

}  // namespace tools
