#include "setup/package/disk_split.h"

#include <set>

#include "setup/package/check_context.h"

namespace setup::package {

namespace {

// The files of one disk, each name counted once, and the list of them the disk carries.
class DiskContents {
 public:
  explicit DiskContents(const SplitRequest& request)
      : unit_(request.unit), lineBytes_(request.listLineBytes) {}
  bool Holds(const DiskItem& item) const { return names_.contains(Folded(item.name)); }
  // What adding the item costs: nothing when the disk holds it already; its line lengthens the
  // list, which may then take one more unit.
  std::uint64_t Cost(const DiskItem& item) const {
    if (Holds(item)) return 0;
    std::uint64_t cost = AllocatedSize(item.size, unit_);
    if (lineBytes_) {
      cost += AllocatedSize(listBytes_ + lineBytes_(item.name), unit_) -
              AllocatedSize(listBytes_, unit_);
    }
    return cost;
  }
  void Add(const DiskItem& item) {
    if (Holds(item)) return;
    files_ += AllocatedSize(item.size, unit_);
    if (lineBytes_) listBytes_ += lineBytes_(item.name);
    names_.insert(Folded(item.name));
  }
  std::uint64_t Used() const { return files_ + AllocatedSize(listBytes_, unit_); }

 private:
  std::uint64_t unit_;
  std::function<std::uint64_t(std::string_view)> lineBytes_;
  std::uint64_t files_ = 0;
  std::uint64_t listBytes_ = 0;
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
    result.error = std::string("disk 1's own files (the setup program, its script and the readme") +
                   (request.listLineBytes ? ", and the list of them" : "") + ") take " +
                   Bytes(disk.Used()) + ", more than the " + Bytes(*request.capacity) +
                   " a disk holds";
    return false;
  }
  return true;
}

SplitResult SplitByMarkers(const SplitRequest& request) {
  SplitResult result;
  std::vector<DiskContents> disks(1, DiskContents(request));
  if (!StartFirstDisk(request.firstDisk, request, disks[0], result)) return result;
  for (const SplitEntry& entry : request.entries) {
    if (entry.marked) disks.emplace_back(request);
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
  std::vector<DiskContents> disks(1, DiskContents(request));
  if (!StartFirstDisk(FirstDiskWithMarkers(request, markers), request, disks[0], result)) {
    return result;
  }
  const std::uint64_t capacity = *request.capacity;
  for (const SplitEntry& entry : request.entries) {
    const std::uint64_t cost = disks.back().Cost(entry.source);
    if (disks.back().Used() + cost > capacity) {
      // Alone on a disk it takes its size and its list's.
      const std::uint64_t alone = DiskContents(request).Cost(entry.source);
      if (alone > capacity) {
        result.error = EntryName(entry) + " takes " + Bytes(alone) + ", more than the " +
                       Bytes(capacity) + " a disk holds" +
                       (request.listLineBytes ? " (its line in the disk's list counted)" : "") +
                       "; the run cannot read one file from two disks";
        return result;
      }
      disks.emplace_back(request);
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
