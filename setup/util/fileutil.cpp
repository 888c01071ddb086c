#include "setup/util/fileutil.h"

#include "platform/files/file_system.h"
#include "setup/util/strutil.h"

namespace setup {

namespace fs = platform::fs;

namespace {

void MakeArchiveOnlyIfPresent(const std::string& file) {
  // Only the copy's own result counts; a mark that stays makes the copy fail, which it reports.
  if (fs::FileExists(file)) (void)fs::WriteAttributes(file, fs::attr::kArchive);
}

bool CountsForFolder(const fs::FoundFile& entry) {
  const std::uint32_t hiddenOrLabel =
      fs::attr::kHidden | fs::attr::kSystem | fs::attr::kVolumeLabel;
  return (entry.attributes & hiddenOrLabel) == 0;
}

}  // namespace

platform::Error CopyFileForced(const std::string& source, const std::string& target) {
  // Most targets are new or writable: the copy is tried first, and only a refused one clears the
  // target's marks and tries again (each look at a file costs a call to the platform).
  platform::Error error = fs::CopyOneFile(source, target, false);
  if (error == platform::error::kAccessDenied && fs::FileExists(target)) {
    (void)fs::WriteAttributes(target, fs::attr::kArchive);
    error = fs::CopyOneFile(source, target, false);
  }
  if (error.Ok()) {
    (void)fs::WriteAttributes(target, fs::attr::kArchive);  // the copy is there: no need to look
  } else {
    MakeArchiveOnlyIfPresent(target);
  }
  return error;
}

platform::Error CopyToFreeTemporaryName(const std::string& source, const std::string& destination,
                                        std::string& temporary) {
  constexpr int kNames = 0x10000;
  const std::string_view name = FileNamePart(destination);
  const std::string folder = destination.substr(0, destination.size() - name.size());
  static constexpr char kDigits[] = "0123456789ABCDEF";
  platform::Error copied = platform::error::kFileExists;
  // A name taken already (a file waiting for a restart, one left by a run that died) is skipped
  // by the copy's own refusal: no look at the folder first.
  for (int number = 0; number < kNames && copied == platform::error::kFileExists; ++number) {
    std::string candidate = folder + "~KD";
    for (int shift = 12; shift >= 0; shift -= 4) candidate += kDigits[(number >> shift) & 0xF];
    candidate += ".TMP";
    copied = fs::CopyOneFile(source, candidate, true);
    if (copied != platform::error::kFileExists) temporary = std::move(candidate);
  }
  if (copied.Failed() && !temporary.empty()) {
    (void)fs::DiscardFile(temporary);
    temporary.clear();
  }
  return copied;
}

platform::Error ReplaceForced(const std::string& source, const std::string& target) {
  platform::Error placed = fs::ReplaceOneFile(source, target);
  if (placed == platform::error::kAccessDenied && fs::FileExists(target)) {
    (void)fs::WriteAttributes(target, fs::attr::kArchive);  // a write-protected file
    placed = fs::ReplaceOneFile(source, target);
  }
  return placed;
}

platform::Error CopyFileWhole(const std::string& source, const std::string& target) {
  std::string temporary;
  platform::Error error = CopyToFreeTemporaryName(source, target, temporary);
  if (error.Failed()) return error;
  (void)fs::WriteAttributes(temporary, fs::attr::kArchive);  // a read-only source's copy too
  error = ReplaceForced(temporary, target);
  if (error.Failed()) (void)fs::DiscardFile(temporary);
  return error;
}

platform::Error DeleteFileForced(const std::string& file) {
  platform::Error error = fs::DeleteOneFile(file);
  if (error == platform::error::kAccessDenied) {
    (void)fs::WriteAttributes(file, fs::attr::kArchive);  // a write-protected file: once more
    error = fs::DeleteOneFile(file);
  }
  return error;
}

bool IsFolder(const std::string& path) {
  std::uint32_t attributes = 0;
  return fs::ReadAttributes(RemoveBackslash(path, "B"), attributes).Ok() &&
         (attributes & fs::attr::kDirectory) != 0;
}

bool FolderExists(const std::string& path) {
  fs::FileSearch search(RemoveBackslash(path, "B") + "\\*.*");
  for (bool found = search.Found(); found; found = search.Next()) {
    if (CountsForFolder(search.Current())) return true;
  }
  return false;
}

platform::Error ForceFolders(const std::string& path) {
  std::vector<std::string> made;
  return ForceFolders(path, made);
}

platform::Error ForceFolders(const std::string& path, std::vector<std::string>& made) {
  // In UTF-8 a backslash byte is always a backslash, never the tail of a double-byte character.
  platform::Error result;
  for (std::size_t end = path.find('\\'); end != std::string::npos;
       end = path.find('\\', end + 1)) {
    const std::string level = path.substr(0, end + 1);
    if (FolderExists(level)) continue;
    const platform::Error levelMade = fs::MakeFolder(level);
    if (levelMade.Ok()) made.push_back(level);
    result = levelMade == platform::error::kAlreadyExists && IsFolder(level)
                 ? platform::error::kSuccess
                 : levelMade;
  }
  return result;
}

bool IsComponentFile(const std::string& name) {
  const std::string upper = MapString(name, kLcmapUppercase);
  return upper.find(".OCX") != std::string::npos || upper.find(".DLL") != std::string::npos;
}

std::string SystemErrorText(platform::Error code) {
  if (code.Ok()) return {};
  return MapString(fs::SystemMessage(code), kLcmapFullwidth);
}

}  // namespace setup
