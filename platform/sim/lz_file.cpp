// The LZ file service on our own decoder: the whole source is read, expanded in memory and
// written only when it is complete.

#include "platform/files/lz/lz_file.h"

#include "platform/files/file_system.h"
#include "platform/files/lz/szdd.h"
#include "platform/files/whole_file.h"

namespace platform::lz {

std::string ExpandedPathOf(const std::string& path) {
  std::string bytes;
  int error = 0;
  if (!files::ReadAll(path, bytes, error)) return {};
  SzddHeader header;
  if (!ReadHeader(bytes, header)) return path;
  return ExpandedName(path, header);
}

FileExpansion ExpandFile(const std::string& source, const std::string& target) {
  std::string bytes;
  int error = 0;
  if (!files::ReadAll(source, bytes, error)) return FileExpansion::kSourceUnreadable;
  std::string expanded;
  const ExpandResult result = Expand(bytes, expanded);
  if (result == ExpandResult::kTruncated || result == ExpandResult::kCorrupt) {
    fs::DiscardFile(target);
    return FileExpansion::kDamaged;
  }
  const std::string& out = result == ExpandResult::kOk ? expanded : bytes;
  if (!files::WriteAll(target, out, error)) {
    fs::DiscardFile(target);
    return FileExpansion::kTargetUnwritable;
  }
  return FileExpansion::kOk;
}

}  // namespace platform::lz
