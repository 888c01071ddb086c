/*
 * Pure text functions that turn entries of the uninstall record, and the command of an uninstall
 * list entry, into values the removal code can act on. They share a few helpers for trimming, word
 * splitting and upper-cased comparison, and keep no state between calls. Where an entry cannot be
 * accepted, the parsers of keys, commands and associations return nullopt, and the parent filter
 * drops the folder, so callers must handle a missing result before touching the machine.
 */
#include "setup/uninstall/recorded_entries.h"

#include "setup/install/script/file_entry.h"
#include "setup/util/fileutil.h"
#include "setup/util/strutil.h"

namespace setup {

namespace {

// Only the ends are trimmed: "\Software\App\" gives "Software\App". A text of nothing but
// backslashes gives an empty view.
std::string_view TrimBackslashes(std::string_view path) {
  const std::size_t first = path.find_first_not_of('\\');
  if (first == std::string_view::npos) return {};
  return path.substr(first, path.find_last_not_of('\\') - first + 1);
}

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

std::string_view SkipBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

// The first word of the command: a quoted text, or the text up to `end`; `rest` is what follows.
std::string_view TakeWord(std::string_view text, std::string_view end, std::string_view& rest) {
  if (!text.empty() && text.front() == '"') {
    const std::size_t close = text.find('"', 1);
    // Without a closing quote the whole remainder is the word and nothing is left to follow it.
    if (close == std::string_view::npos) {
      rest = {};
      return text.substr(1);
    }
    rest = text.substr(close + 1);
    return text.substr(1, close - 1);
  }
  const std::size_t stop = text.find(end);
  rest = stop == std::string_view::npos ? std::string_view() : text.substr(stop);
  std::string_view word = text.substr(0, stop);
  // Drops blanks before the end mark. For a word of blanks only, find_last_not_of gives npos, and
  // adding 1 wraps to 0, so the word is empty.
  return word.substr(0, word.find_last_not_of(' ') + 1);
}

// Upper-cased with one trailing backslash.
std::string FolderKey(std::string_view folder) {
  // The closing backslash makes a prefix comparison stop at whole levels: "C:\APP\" does not begin
  // "C:\APPS\X\", though "C:\APP" would.
  return MapString(AddBackslash(folder, "B"), kLcmapUppercase);
}

// "C:\" shortens to "C:", which is two characters; an empty path counts as a root too.
bool IsDriveRoot(std::string_view folder) { return RemoveBackslash(folder, "B").size() <= 2; }

}  // namespace

RecordedFile SplitRecordedFile(std::string_view entry) {
  const std::size_t lastBackslash = entry.rfind('\\');
  // Starting at the last backslash skips commas in folder names, but a comma in the file name
  // itself still ends the path.
  const std::size_t comma =
      entry.find(',', lastBackslash == std::string_view::npos ? 0 : lastBackslash);
  if (comma == std::string_view::npos) return {std::string(entry), {}};
  return {std::string(entry.substr(0, comma)), RemovalFlags(entry.substr(comma))};
}

FileRemoval RemovalOf(const RecordedFile& file) {
  if (Contains(file.flags, "/C")) return FileRemoval::kAsk;
  if (Contains(file.flags, "/L")) return FileRemoval::kKeep;
  // No flag, or another one such as "/F", means deletion without a question.
  return FileRemoval::kDelete;
}

bool IsSharedComponent(const RecordedFile& file, std::string_view windowsFolder,
                       std::string_view systemFolder) {
  if (Contains(file.flags, "/F") || Contains(file.flags, "/C")) return false;
  if (!IsComponentFile(file.path)) return false;
  const std::string path = MapString(file.path, kLcmapUppercase);
  // The folder as a whole level: "C:\WINDOWS Tools\A.DLL" is no file of the Windows folder, and
  // taking it for one would leave it behind unreported.
  const auto holds = [&path](std::string_view folder) {
    // An empty folder would become a lone "\" and match every path that has a folder in it.
    return !folder.empty() &&
           Contains(path, MapString(RemoveBackslash(folder, "B") + "\\", kLcmapUppercase));
  };
  return holds(windowsFolder) || holds(systemFolder);
}

std::optional<RegistryKeyPath> RecordedKeyToDelete(std::string_view entry) {
  RegistryKeyPath key = ParseRecordedRegistryKey(entry);
  if (key.NamesRootOnly()) return std::nullopt;
  key.path = TrimBackslashes(key.path);
  return key;
}

std::optional<std::string> UninstallEntryKey(std::string_view recordedKey) {
  const std::string_view path = TrimBackslashes(recordedKey);
  // The list's name ends in a backslash, which trimming has taken off the path. The list itself is
  // therefore one character too short, and whatever passes has at least one character after the
  // prefix.
  if (path.size() <= kUninstallListKey.size()) return std::nullopt;
  if (!SameWithoutCase(path.substr(0, kUninstallListKey.size()), kUninstallListKey)) {
    return std::nullopt;
  }
  return std::string(path);
}

std::optional<std::string> RecordOfUninstallCommand(std::string_view command) {
  std::string_view rest;
  // The program's name is only required to be there; `rest` is what matters.
  if (TakeWord(SkipBlanks(command), " ", rest).empty()) return std::nullopt;
  const std::string_view argument = SkipBlanks(rest);
  if (argument.starts_with('/')) return std::nullopt;  // only switches follow the program
  // Ending at " /" rather than at a blank lets an unquoted record path contain blanks: "D:\My
  // App\UNSETUP.INI /S" gives "D:\My App\UNSETUP.INI".
  const std::string_view record = TakeWord(argument, " /", rest);
  if (record.empty()) return std::nullopt;
  return std::string(record);
}

std::vector<std::string> MadeParentsToRemove(std::string_view setupFolder,
                                             const std::vector<std::string>& parents) {
  std::vector<std::string> removable;
  if (setupFolder.empty()) return removable;
  const std::string target = FolderKey(setupFolder);
  for (const std::string& parent : parents) {
    const std::string level = FolderKey(parent);
    // With "C:\A\B" as the setup folder, "C:\A" is kept. "C:\A\B" fails the length test, "C:\X"
    // the prefix test and "C:\" the root test. The order of `parents` is preserved.
    if (IsDriveRoot(parent) || level.size() >= target.size() || !target.starts_with(level)) {
      continue;
    }
    removable.push_back(parent);
  }
  return removable;
}

std::optional<RecordedRelate> ParseRecordedRelate(std::string_view entry) {
  const std::size_t comma = entry.find(',');
  // "txt," is accepted with an empty earlier type, while ",txtfile" and "txt" are refused. Later
  // commas stay in the earlier type.
  if (comma == 0 || comma == std::string_view::npos) return std::nullopt;
  const std::string_view extension = entry.substr(0, comma);
  // A backslash would reach into another key than the extension's own.
  if (Contains(extension, "\\")) return std::nullopt;
  return RecordedRelate{std::string(extension), std::string(entry.substr(comma + 1))};
}

std::string OwnFileType(std::string_view extension) {
  return std::string(extension) + "_auto_file";
}

bool SameWithoutCase(std::string_view a, std::string_view b) {
  return MapString(a, kLcmapUppercase) == MapString(b, kLcmapUppercase);
}

}  // namespace setup
