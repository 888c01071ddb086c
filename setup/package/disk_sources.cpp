#include "setup/package/disk_sources.h"

#include "platform/files/file_system.h"
#include "platform/files/whole_file.h"
#include "setup/package/check_context.h"
#include "setup/package/szdd_encoder.h"
#include "setup/util/strutil.h"

namespace setup::package {

namespace {

namespace fs = platform::fs;

// The compressed name without its last character, upper case: what the original's name must
// start with.
std::string Stem(std::string_view name) { return Folded(name.substr(0, name.size() - 1)); }

// The original of a compressed source: a file whose name is the source name with another last
// character ("MELODAN.EXE" for "MELODAN.EX_"). Several such files: none (and `ambiguous`).
std::optional<std::string> RestoredName(std::string_view compressed, const FolderListing& files,
                                        bool& ambiguous) {
  std::optional<std::string> found;
  const std::string stem = Stem(compressed);
  for (const auto& [folded, name] : files.files) {
    if (folded.size() != stem.size() + 1 || !folded.starts_with(stem)) continue;
    if (folded.back() == '_') continue;
    if (found) {
      ambiguous = true;
      return std::nullopt;
    }
    found = name;
  }
  return found;
}

// The byte the header records: the original's last character when the two names differ only
// there and it is a single byte; otherwise none (an installed name after "|" then names it).
char MissingCharacter(std::string_view compressed, std::string_view original) {
  if (original.size() != compressed.size() || Stem(original) != Stem(compressed)) return '\0';
  const char last = original.back();
  return static_cast<unsigned char>(last) < 0x80 ? last : '\0';
}

std::optional<DiskSource> Compressed(const FileEntry& entry, const std::string& name,
                                     const FolderListing& files, std::string& problem) {
  DiskSource source{name, "", true, '\0', ""};
  std::string installed(FileNamePart(entry.destination));
  if (installed == kAutoExtName) installed.clear();
  std::optional<std::string> original;
  if (!installed.empty() && files.Find(installed)) original = installed;
  bool ambiguous = false;
  if (!original) original = RestoredName(name, files, ambiguous);
  if (original) {
    const std::string asFound = files.files.at(Folded(*original));
    source.input = JoinPath(files.folder, asFound);
    source.missingChar = MissingCharacter(name, asFound);
    source.origin = "compressed from " + asFound;
    return source;
  }
  if (const std::optional<std::string> given = files.Find(name)) {
    // Compressed by the author already: shipped as it is (the check looks at it).
    source.input = *given;
    source.compress = false;
    source.origin = "as given";
    return source;
  }
  problem = name + ": " +
            (ambiguous ? "several files could be its original (" + Stem(name) +
                             "? with different last characters); name the one meant after a '|'"
                       : "neither it nor a file to compress into it (" +
                             (installed.empty() ? Stem(name) + "?" : installed) + ") is in " +
                             files.folder);
  return std::nullopt;
}

bool ReadInput(const std::string& path, std::string& bytes, std::string& problem) {
  const platform::Error read = fs::ReadAll(path, bytes);
  if (read.Ok()) return true;
  problem = path + " cannot be read: " + ErrorText(read);
  return false;
}

}  // namespace

std::optional<DiskSource> ResolveEntrySource(const FileEntry& entry, const FolderListing& files,
                                             std::string& problem) {
  const std::string name(FileNamePart(entry.source));
  if (name.empty()) {
    problem = "the entry names no source file (its path ends in '\\' or ':')";
    return std::nullopt;
  }
  if (entry.compressed) return Compressed(entry, name, files, problem);
  const std::optional<std::string> found = files.Find(name);
  if (!found) {
    problem = name + " is not in " + files.folder;
    return std::nullopt;
  }
  return DiskSource{name, *found, false, '\0', ""};
}

bool ProduceDiskFile(const DiskSource& source, std::string& input, std::string& bytes,
                     std::string& problem) {
  if (!ReadInput(source.input, input, problem)) return false;
  if (!source.compress) {
    bytes = input;
    return true;
  }
  const platform::Error made = CompressSzdd(input, source.missingChar, bytes);
  if (made.Failed()) {
    problem = source.input + " cannot be compressed: " + ErrorText(made);
    return false;
  }
  return true;
}

}  // namespace setup::package
