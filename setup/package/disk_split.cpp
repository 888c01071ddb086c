#include "setup/package/disk_split.h"

#include <set>

#include "setup/package/check_context.h"

namespace setup::package {

namespace {

// The files of one disk, each name counted once.
class DiskContents {
 public:
  explicit DiskContents(std::uint64_t unit) : unit_(unit) {}
  bool Holds(const DiskItem& item) const { return names_.contains(Folded(item.name)); }
  // What adding the item costs: nothing when the disk holds it already.
  std::uint64_t Cost(const DiskItem& item) const {
    return Holds(item) ? 0 : AllocatedSize(item.size, unit_);
  }
  void Add(const DiskItem& item) {
    used_ += Cost(item);
    names_.insert(Folded(item.name));
  }
  std::uint64_t Used() const { return used_; }

 private:
  std::uint64_t unit_;
  std::uint64_t used_ = 0;
  std::set<std::string> names_;
};

std::string Bytes(std::uint64_t count) { return std::to_string(count) + " bytes"; }

std::string EntryName(const SplitEntry& entry) {
  return "File" + std::to_string(entry.number) + " (" + entry.source.name + ")";
}

bool AnyMarked(const SplitRequest& request) {
  for (const SplitEntry& entry : request.entries) {
    if (entry.marked) return true;
  }
  return false;
}

std::vector<DiskItem> FirstDiskWithMarkers(const SplitRequest& request, std::size_t markers) {
  std::vector<DiskItem> files = request.firstDisk;
  if (request.scriptIndex < files.size()) {
    files[request.scriptIndex].size += markers * request.markerBytes;
  }
  return files;
}

// Disk 1's own files, or why they do not fit.
bool StartFirstDisk(const std::vector<DiskItem>& files, const SplitRequest& request,
                    DiskContents& disk, SplitResult& result) {
  for (const DiskItem& item : files) disk.Add(item);
  if (request.capacity && disk.Used() > *request.capacity) {
    result.error = "disk 1's own files (the setup program, its script and the readme) take " +
                   Bytes(disk.Used()) + ", more than the " + Bytes(*request.capacity) +
                   " a disk holds";
    return false;
  }
  return true;
}

SplitResult SplitByMarkers(const SplitRequest& request) {
  SplitResult result;
  std::vector<DiskContents> disks(1, DiskContents(request.unit));
  if (!StartFirstDisk(request.firstDisk, request, disks[0], result)) return result;
  for (const SplitEntry& entry : request.entries) {
    if (entry.marked) disks.emplace_back(request.unit);
    disks.back().Add(entry.source);
    result.diskOf.push_back(disks.size() - 1);
  }
  for (std::size_t i = 0; i < disks.size(); ++i) {
    result.used.push_back(disks[i].Used());
    if (request.capacity && disks[i].Used() > *request.capacity && result.error.empty()) {
      result.error = "disk " + std::to_string(i + 1) + " as the script's (Dch) markers make it " +
                     "takes " + Bytes(disks[i].Used()) + ", more than the " +
                     Bytes(*request.capacity) + " a disk holds; move a marker up or leave the " +
                     "markers out and let the build place them";
    }
  }
  result.ok = result.error.empty();
  return result;
}

// One pass of the filling split, disk 1's script counted with `markers` markers.
SplitResult FillDisks(const SplitRequest& request, std::size_t markers) {
  SplitResult result;
  std::vector<DiskContents> disks(1, DiskContents(request.unit));
  if (!StartFirstDisk(FirstDiskWithMarkers(request, markers), request, disks[0], result)) {
    return result;
  }
  const std::uint64_t capacity = *request.capacity;
  for (const SplitEntry& entry : request.entries) {
    const std::uint64_t cost = disks.back().Cost(entry.source);
    if (disks.back().Used() + cost > capacity) {
      if (AllocatedSize(entry.source.size, request.unit) > capacity) {
        result.error = EntryName(entry) + " takes " +
                       Bytes(AllocatedSize(entry.source.size, request.unit)) + ", more than the " +
                       Bytes(capacity) +
                       " a disk holds; the run cannot read one file from two disks";
        return result;
      }
      disks.emplace_back(request.unit);
      result.markersAdded.push_back(entry.number);
    }
    disks.back().Add(entry.source);
    result.diskOf.push_back(disks.size() - 1);
  }
  for (const DiskContents& disk : disks) result.used.push_back(disk.Used());
  result.ok = true;
  return result;
}

}  // namespace

std::uint64_t AllocatedSize(std::uint64_t size, std::uint64_t unit) {
  if (unit <= 1) return size;
  return (size + unit - 1) / unit * unit;
}

SplitResult SplitOverDisks(const SplitRequest& request) {
  if (AnyMarked(request) || !request.capacity) return SplitByMarkers(request);
  // Each marker lengthens the script on disk 1, which may push a file to the next disk and so
  // need one more marker: repeat until the count holds still (it only grows, and is bounded by
  // the number of entries).
  std::size_t markers = 0;
  for (;;) {
    SplitResult result = FillDisks(request, markers);
    if (!result.ok || result.markersAdded.size() <= markers) return result;
    markers = result.markersAdded.size();
  }
}

}  // namespace setup::package
