/*
 * Writes and reads a disk's checksum list. DiskChecksumsText checks and sorts the entries before
 * it forms the text; ParseDiskChecksums goes the other way, handing each line to LineProblem and
 * stopping at the first bad one. Both share IsListableName for what a name may hold and
 * DiskChecksumKey for when two names are the same, so a list written here is accepted when read
 * back, except that an empty one counts as malformed.
 */
#include "setup/install/script/disk_checksums.h"

#include <algorithm>
#include <set>

namespace setup {

namespace {

constexpr std::size_t kDigestLength = 64;
// Between the digest and the name: a blank and the mode mark, " " (text) or "*" (binary).
constexpr std::size_t kNameAt = kDigestLength + 2;

bool IsLowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }
bool IsUpperHex(char c) { return c >= 'A' && c <= 'F'; }

bool IsDigest(std::string_view text, bool upperAllowed) {
  return text.size() == kDigestLength && std::all_of(text.begin(), text.end(), [&](char c) {
           return IsLowerHex(c) || (upperAllowed && IsUpperHex(c));
         });
}

std::string LowerHex(std::string_view digest) {
  std::string lower(digest);
  for (char& c : lower) {
    if (IsUpperHex(c)) c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

// What is wrong with one line (its CR, if any, already dropped); empty when nothing is. The
// digest and the name are set when it is well formed.
std::string LineProblem(std::string_view line, std::string& digest, std::string_view& name) {
  if (line.empty()) return "an empty line";
  // On a line shorter than 64 characters substr yields just what is there, and IsDigest then
  // refuses it by its size.
  if (!IsDigest(line.substr(0, kDigestLength), true)) {
    return "no digest of 64 hexadecimal digits at its start";
  }
  if (line.size() < kNameAt || line[kDigestLength] != ' ' ||
      (line[kDigestLength + 1] != ' ' && line[kDigestLength + 1] != '*')) {
    return "the digest is not followed by two blanks";
  }
  name = line.substr(kNameAt);
  if (name.empty()) return "no name";
  // The name is not repeated: it may hold what does not belong in a log.
  if (!IsListableName(name)) return "a name with a path or a character file names cannot hold";
  digest = LowerHex(line.substr(0, kDigestLength));
  return {};
}

}  // namespace

// The 66 characters before the name, the name and the LF: "VIEWER.EX_" has 10 bytes and adds 66 +
// 10 + 1 = 77.
std::uint64_t DiskChecksumLineBytes(std::string_view name) { return kNameAt + name.size() + 1; }

bool IsListableName(std::string_view name) {
  if (name.empty()) return false;
  return std::none_of(name.begin(), name.end(), [](char c) {
    // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass for control
    // characters without this cast.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F ||
           std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos;
  });
}

std::string DiskChecksumKey(std::string_view name) {
  std::string key(name);
  for (char& c : key) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return key;
}

platform::Error DiskChecksumsText(std::vector<DiskChecksum> files, std::string& text) {
  text.clear();
  std::sort(files.begin(), files.end(),
            [](const DiskChecksum& a, const DiskChecksum& b) { return a.name < b.name; });
  // Sorting by bytes does not bring "a.txt" and "A.TXT" together, so duplicates are found through
  // their keys. This loop ends before any text is added, which keeps `text` empty on an error.
  std::set<std::string> keys;
  for (const DiskChecksum& file : files) {
    if (!IsListableName(file.name)) return platform::error::kInvalidName;
    if (!IsDigest(file.sha256, false)) return platform::error::kInvalidData;
    if (!keys.insert(DiskChecksumKey(file.name)).second) {
      return platform::error::kInvalidParameter;
    }
  }
  for (const DiskChecksum& file : files) text += file.sha256 + "  " + file.name + "\n";
  return platform::error::kSuccess;
}

// The pointer leads into the map, so it is good only while the list lives and keeps that entry.
const std::string* DiskChecksumList::Find(std::string_view name) const {
  const auto found = digests.find(DiskChecksumKey(name));
  return found == digests.end() ? nullptr : &found->second;
}

DiskChecksumList ParseDiskChecksums(std::string_view text) {
  DiskChecksumList list;
  int number = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    ++number;
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // After a last line without LF this lies one past the size, which ends the loop; a final LF
    // starts no extra empty line.
    start = end + 1;
    if (line.ends_with('\r')) line.remove_suffix(1);
    std::string digest;
    std::string_view name;
    std::string problem = LineProblem(line, digest, name);
    // emplace leaves an existing entry alone and reports false, which reveals the second listing.
    if (problem.empty() && !list.digests.emplace(DiskChecksumKey(name), digest).second) {
      problem = std::string(name) + " is listed twice";
    }
    if (!problem.empty()) {
      list.digests.clear();
      list.problem = "line " + std::to_string(number) + ": " + problem;
      return list;
    }
  }
  if (list.digests.empty()) list.problem = "no line at all";
  return list;
}

}  // namespace setup
