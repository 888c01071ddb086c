#pragma once
// How the files of a setup script are spread over disks: the run asks for the next disk before
// each [CopyFile] entry marked "(Dch)" and looks for every other source on the disk in hand, so
// a disk holds disk 1's own files (the setup program, its script, the readme) or the sources of
// a run of entries in the plan's order. Either the script's own markers say where the disks
// change (and the split checks that each disk holds its files), or the split fills each disk in
// order and says which entries get a marker. Sizes are counted in whole allocation units, as a
// disk's file system spends them.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace setup::package {

struct DiskItem {
  std::string name;  // on the disk; one file per name and disk, whatever the case
  std::uint64_t size = 0;
};

struct SplitEntry {
  int number = 0;       // the [CopyFile] key's number, for messages
  DiskItem source;      // the file the entry reads from its disk
  bool marked = false;  // the script marks it "(Dch)"
};

struct SplitRequest {
  std::vector<DiskItem> firstDisk;        // disk 1's own files, the script among them
  std::vector<SplitEntry> entries;        // in the plan's order
  std::optional<std::uint64_t> capacity;  // bytes a disk holds; none: no limit
  std::uint64_t unit = 512;               // the allocation unit (1: plain bytes)
  // How much the script grows with each marker the split adds ("(Dch)": 5 bytes), and which of
  // disk 1's files is the script.
  std::uint64_t markerBytes = 5;
  std::size_t scriptIndex = 0;
  // Each disk also carries a list of its files, which takes this many bytes for a file of the
  // name (and whole units like any file); none: no list.
  std::function<std::uint64_t(std::string_view name)> listLineBytes;
};

struct SplitResult {
  bool ok = false;
  std::string error;                // why not, for people
  std::vector<std::size_t> diskOf;  // by entry: its disk, from 0
  std::vector<int> markersAdded;    // entry numbers that need a marker the script lacks
  std::vector<std::uint64_t> used;  // by disk: the bytes its files (and its list) take
  std::size_t DiskCount() const { return used.size(); }
};

// The script's markers decide when some entry carries one; otherwise, with a capacity, each disk
// is filled in order. A file larger than a disk, or disk 1's own files not fitting, is an error.
SplitResult SplitOverDisks(const SplitRequest& request);

// `size` rounded up to whole units (an empty file takes none).
std::uint64_t AllocatedSize(std::uint64_t size, std::uint64_t unit);

}  // namespace setup::package
