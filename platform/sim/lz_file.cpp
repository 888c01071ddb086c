// The LZ file service on our own decoder: the whole source is read, expanded in memory and
// written only when it is complete.

#include "platform/files/lz/lz_file.h"

#include "platform/files/file_system.h"
#include "platform/files/lz/szdd.h"
#include "platform/files/whole_file.h"

namespace platform::lz {

std::string ExpandedPathOf(const std::string& path) {
  std::string bytes;
  if (fs::ReadAll(path, bytes).Failed()) return {};
  SzddHeader header;
  if (!ReadHeader(bytes, header)) return path;
  return ExpandedName(path, header);
}

std::optional<std::uint32_t> DeclaredLength(const std::string& path) {
  std::string bytes;
  SzddHeader header;
  if (fs::ReadAll(path, bytes).Failed() || !ReadHeader(bytes, header)) return std::nullopt;
  return header.length;
}

Error ExpandFile(const std::string& source, const std::string& target) {
  std::string bytes;
  if (const Error read = fs::ReadAll(source, bytes); read.Failed()) return read;
  std::string expanded;
  const ExpandResult result = Expand(bytes, expanded);
  if (result == ExpandResult::kTruncated || result == ExpandResult::kCorrupt) {
    fs::DiscardFile(target);
    return error::kInvalidData;
  }
  const std::string& out = result == ExpandResult::kOk ? expanded : bytes;
  const Error written = fs::WriteAll(target, out);
  if (written.Failed()) fs::DiscardFile(target);
  return written;
}

}  // namespace platform::lz
