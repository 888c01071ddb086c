// The install pass of the script checker: the plan as the install run reads it (the program's
// own plan, its numbers and the entries it drops), and what the run would meet on the disks.

#include <map>
#include <optional>
#include <set>

#include "platform/files/file_system.h"
#include "platform/files/lz/szdd.h"
#include "platform/files/whole_file.h"
#include "setup/install/script/execute_file.h"
#include "setup/install/script/install_plan.h"
#include "setup/install/script/relate_entry.h"
#include "setup/install/script/script_integer.h"
#include "setup/install/script/shortcut_boxes.h"
#include "setup/install/script/shortcut_entry.h"
#include "setup/package/check_context.h"
#include "setup/package/disk_sources.h"
#include "setup/package/folder_listing.h"
#include "setup/package/pe_exports.h"
#include "setup/util/strutil.h"

namespace setup::package {

namespace {

namespace fs = platform::fs;

// The folder the plan's sources are named in; only their names are used here.
constexpr std::string_view kPlanSource = "A:\\";
constexpr std::string_view kSetupProgram = "SETUP.EXE";
constexpr std::string_view kRegisterEntry = "DllRegisterServer";
// Files beyond this size are not read for their contents (compression, exports).
constexpr std::uint64_t kLargestReadFile = 256u << 20;

std::string Quote(std::string_view text) {
  std::string quoted = "'";
  return quoted.append(text).append("'");
}

// The source disks: the names in each folder, found as the platform finds them, regardless of
// case.
class Disks {
 public:
  // A folder that cannot be listed still takes its place in disks_, with an empty listing, so that
  // an index remains the disk's number less one. Lookups there find nothing.
  Disks(const std::vector<std::string>& folders, CheckContext& c) {
    for (const std::string& folder : folders) {
      disks_.push_back(ListFiles(folder));
      if (disks_.back().error.Ok()) continue;
      c.Add(Severity::kError, 0,
            "source folder " + Quote(folder) +
                " cannot be listed: " + ErrorText(disks_.back().error));
    }
  }

  std::size_t Count() const { return disks_.size(); }
  const std::string& Folder(std::size_t disk) const { return disks_[disk].folder; }
  const FolderListing& Listing(std::size_t disk) const { return disks_[disk]; }

  // The file's path on the disk (from 0), or nothing.
  std::optional<std::string> Find(std::size_t disk, std::string_view name) const {
    // The script may ask for more disks than folders were given, so a disk number past the end is
    // an ordinary question here and is answered with nothing.
    if (disk >= disks_.size()) return std::nullopt;
    return disks_[disk].Find(name);
  }

 private:
  std::vector<FolderListing> disks_;
};

// What the script makes: folders (folded, with a trailing backslash) and files (folded).
struct Installed {
  // CheckInstall puts the target folder in first and CheckFolders adds the listed ones; the file
  // checks then fill the map below.
  std::set<std::string> folders;
  std::map<std::string, int> files;  // to the number of the File key

  // A folder counts when it was listed or when an installed file lies anywhere below it. The
  // trailing backslash keeps "C:\APP" from being matched by a file in "C:\APP2".
  bool HasFolder(std::string_view path) const {
    const std::string folded = Folded(AddBackslash(path, "B"));
    if (folders.contains(folded)) return true;
    // Names that begin with the folder sort together from this position on, so looking at one
    // element is enough: for "C:\APP\BIN\" it may be "C:\APP\BIN\X.EXE".
    const auto next = files.lower_bound(folded);
    return next != files.end() && next->first.starts_with(folded);
  }
  bool Has(std::string_view path) const { return files.contains(Folded(path)) || HasFolder(path); }
};

bool Contains(const std::vector<int>& numbers, int n) {
  return std::find(numbers.begin(), numbers.end(), n) != numbers.end();
}

// Gives a group's values as a map, so that the key of one word can be matched with the key of
// another that has the same number.
std::map<int, std::string> ValuesByNumber(const CheckContext& c, std::string_view section,
                                          std::string_view word, int last) {
  std::map<int, std::string> values;
  for (NumberedValue& value : ReadNumberedValues(c.read, section, word, {1, last})) {
    values.emplace(value.number, std::move(value.value));
  }
  return values;
}

// Keys of a group that have no leading key, or leading keys whose entry the plan drops.
void CheckDropped(CheckContext& c, const PlanNumbers& numbers) {
  // Compares the script's own keys with the numbers the plan kept: a Key that was read but is not
  // among them is an entry the run loses without its Name.
  const auto keys = ValuesByNumber(c, "Registry", "Key", kMaxRegistry);
  for (const auto& [n, key] : keys) {
    if (Contains(numbers.registry, n)) continue;
    c.Add(Severity::kError, c.Line("Registry", NumberedKey("Key", n)),
          NumberedKey("Key", n) + " has no " + NumberedKey("Name", n) +
              ": SETUP drops the entry (a script cannot write a key's default value)");
  }
  // The opposite case: Key leads the group, so a Name or Value without it never becomes an entry.
  // That loses less than a dropped Key, hence a warning and not an error.
  for (const std::string_view word : {"Name", "Value"}) {
    for (const auto& [n, value] : ValuesByNumber(c, "Registry", word, kMaxRegistry)) {
      if (keys.contains(n)) continue;
      c.Add(Severity::kWarning, c.Line("Registry", NumberedKey(word, n)),
            NumberedKey(word, n) + " has no " + NumberedKey("Key", n) + ": it is ignored");
    }
  }
  // In this group Name leads and File completes it, so a lone Name is the dropped entry and a lone
  // File the ignored one.
  const auto names = ValuesByNumber(c, "Relate", "Name", kMaxRelates);
  for (const auto& [n, name] : names) {
    if (Contains(numbers.relates, n)) continue;
    c.Add(Severity::kError, c.Line("Relate", NumberedKey("Name", n)),
          NumberedKey("Name", n) + " has no " + NumberedKey("File", n) +
              ": SETUP drops the association");
  }
  for (const auto& [n, file] : ValuesByNumber(c, "Relate", "File", kMaxRelates)) {
    if (names.contains(n)) continue;
    c.Add(Severity::kWarning, c.Line("Relate", NumberedKey("File", n)),
          NumberedKey("File", n) + " has no " + NumberedKey("Name", n) + ": it is ignored");
  }
  // Make leads here. The loop looks just for a Name without its Make, since no other key of the
  // group is compared.
  const auto makes = ValuesByNumber(c, "ShortCut", "Make", kMaxShortcuts);
  for (const auto& [n, name] : ValuesByNumber(c, "ShortCut", "Name", kMaxShortcuts)) {
    if (makes.contains(n)) continue;
    std::string text =
        NumberedKey("Name", n) + " has no " + NumberedKey("Make", n) + ": no shortcut is made";
    // The place tag is read from the Name alone, so the dialog can change even though no link
    // results.
    if (GoverningBox(name)) text += ", yet its place tag still puts a check box on the dialog";
    c.Add(Severity::kWarning, c.Line("ShortCut", NumberedKey("Name", n)), text);
  }
}

// Numbers left out between two entries of a group: skipped, but likely an entry lost.
void CheckGaps(CheckContext& c) {
  // The leading word of a group and the highest number read for it; the other words of the group
  // are left to CheckDropped.
  struct Group {
    std::string_view section, word;
    int last;
  };
  const Group groups[] = {
      {"MakeFolder", "Folder", kMaxFolders}, {"CopyFile", "File", kMaxFiles},
      {"ShortCut", "Make", kMaxShortcuts},   {"Registry", "Key", kMaxRegistry},
      {"Relate", "Name", kMaxRelates},       {"DeleteRegistry", "Key", kMaxDeleteKeys}};
  for (const Group& group : groups) {
    // Zero stands for no entry seen yet, so numbering that starts above 1 is not reported as a
    // gap.
    int previous = 0;
    for (const NumberedValue& value :
         ReadNumberedValues(c.read, group.section, group.word, {1, group.last})) {
      // With File1, File2 and File5, previous is 2 when 5 arrives, and the message names File3 to
      // File4. With File1 and File3 both ends are File2, so the range shrinks to one name.
      if (previous > 0 && value.number > previous + 1) {
        const std::string from = NumberedKey(group.word, previous + 1);
        const std::string to = NumberedKey(group.word, value.number - 1);
        c.Add(Severity::kWarning, c.Line(group.section, NumberedKey(group.word, value.number)),
              "no " + from + (from == to ? std::string() : " to " + to) + " before " +
                  NumberedKey(group.word, value.number) +
                  " (missing or empty): SETUP skips the number; was an entry lost?");
      }
      previous = value.number;
    }
  }
}

// The closing backslash has to go first, or FolderOf would cut there and give the folder itself:
// "C:\APP\BIN\" has the parent "C:\APP\".
std::string ParentOf(std::string_view folderWithBackslash) {
  return FolderOf(RemoveBackslash(folderWithBackslash, "B"));
}

// Works in two passes. The first expands all folders and notes where each is listed first; the
// second judges them in order, and can so tell a parent that is listed too late from one that is
// not listed at all.
void CheckFolders(CheckContext& c, const InstallPlan& plan, const PlanNumbers& numbers,
                  Installed& installed) {
  std::map<std::string, std::size_t> position;  // folded folder to its index in the plan
  std::vector<std::string> expanded;
  for (std::size_t i = 0; i < plan.folders.size(); ++i) {
    expanded.push_back(AddBackslash(ExpandRunMacros(plan.folders[i], c.folders), "B"));
    // try_emplace leaves the first index in place when a folder is listed twice, which is what the
    // duplicate test below relies on.
    position.try_emplace(Folded(expanded.back()), i);
  }
  for (std::size_t i = 0; i < plan.folders.size(); ++i) {
    const std::string key = NumberedKey("Folder", numbers.folders[i]);
    const int line = c.Line("MakeFolder", key);
    const std::string& folder = expanded[i];
    const std::string shown = ShownPath(folder);
    const std::size_t first = position.at(Folded(folder));
    // Recorded before any finding, so a folder that is listed but reported here does not bring a
    // second message for each file copied into it.
    installed.folders.insert(Folded(folder));
    // A repeated folder gets this one warning and no parent check, as its first listing has been
    // through that already.
    if (first != i) {
      c.Add(Severity::kWarning, line,
            shown + " is listed already, as " + NumberedKey("Folder", numbers.folders[first]));
      continue;
    }
    if (!IsFullPath(folder)) {
      c.Add(Severity::kWarning, line,
            Quote(shown) + " is not a full path: SETUP makes it in whatever folder it runs in");
      continue;
    }
    // A folder that is there before the run needs no making, so the state of its parent does not
    // matter.
    if (ExistsBeforeTheRun(folder)) continue;
    const std::string parent = ParentOf(folder);
    if (parent.empty() || ExistsBeforeTheRun(parent)) continue;
    const auto listed = position.find(Folded(parent));
    if (listed != position.end()) {
      // If Folder1 is "C:\APP\BIN" and Folder2 is "C:\APP", the parent of index 0 sits at index 1
      // and the first step fails. A parent at a lower index is in order and passes without a
      // message.
      if (listed->second > i) {
        c.Add(Severity::kError, line,
              shown + " comes before its parent " + ShownPath(parent) + " (" +
                  NumberedKey("Folder", numbers.folders[listed->second]) +
                  "): SETUP makes one level at a time, so this one fails; list the parent first");
      }
      continue;
    }
    // Below the target the script itself has to provide the parent, so its absence is an error.
    // Elsewhere the parent may be on the user's machine already, which cannot be known here, so it
    // is a warning.
    if (IsUnderTarget(folder)) {
      c.Add(Severity::kError, line,
            "its parent " + ShownPath(parent) +
                " is neither the target folder nor listed before it: SETUP makes only the last "
                "level, so this one fails");
    } else {
      c.Add(Severity::kWarning, line,
            "its parent " + ShownPath(parent) +
                " is not made by the script: SETUP makes only the last level, so the parent "
                "must already be on the machine");
    }
  }
}

// The options of a file entry: the letters SETUP and the uninstall look for, case-sensitive,
// and the uninstall reading only the three characters from the comma.
void CheckOptions(CheckContext& c, int line, std::string_view options) {
  // Walks the slashes and judges the one character after each. The text starts with the comma that
  // separates it from the destination, which is why positions count from there.
  if (options.empty()) return;
  const std::string removal = RemovalFlags(options);
  const std::string_view removalLetters = "CFL";
  bool firstCounted = false;
  for (std::size_t at = options.find('/'); at != std::string_view::npos;
       at = options.find('/', at + 1)) {
    // A slash at the very end has no letter to judge.
    if (at + 1 >= options.size()) break;
    const char letter = options[at + 1];
    const std::string option = std::string("/") + letter;
    // /R is accepted at any position, unlike the removal letters, which count in the first place
    // alone.
    if (letter == 'R') continue;
    if (removalLetters.find(letter) != std::string_view::npos) {
      // Position 1 is right behind the comma. In ",/C/R" the C stands there and is read; in
      // ",/R/C" it stands at position 3, beyond the three characters the uninstall reads, and is
      // reported as lost.
      if (at == 1 && !firstCounted) {
        firstCounted = true;
        continue;
      }
      c.Add(Severity::kWarning, line,
            option +
                " is not the first option: the uninstall reads only the three characters "
                "from the comma (" +
                Quote(removal) + "), so " + option + " is lost; put it first");
      continue;
    }
    // Upper case is used just to choose the message: a small letter of a known option gets a hint
    // at the right spelling, anything else is called unknown.
    const char upper = letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 0x20) : letter;
    if (upper == 'R') {
      c.Add(Severity::kWarning, line,
            "'/r' is no option (options are case-sensitive): the file is not registered; did you "
            "mean /R?");
    } else if (removalLetters.find(upper) != std::string_view::npos) {
      c.Add(Severity::kWarning, line,
            Quote(option) +
                " is no option (options are case-sensitive): the uninstall ignores "
                "it; did you mean /" +
                std::string(1, upper) + "?");
    } else {
      c.Add(Severity::kWarning, line, "unknown option " + Quote(option) + ": nothing reads it");
    }
  }
}

// What the checks know of one source. An empty path means it was not found, and a message has been
// added by then.
struct SourceFile {
  std::optional<std::string> path;
  std::string bytes;  // as on the disk; read only when its contents matter
  // Stays false when the contents were not needed and also when reading failed, so tests of the
  // contents must ask for it first.
  bool read = false;
};

// Takes the image as it will be installed, that is expanded where the source is compressed; the
// packed bytes would show no PE header.
void CheckComponent(CheckContext& c, int line, std::string_view name, std::string_view image) {
  const PeExports exports = ReadPeExports(image);
  const std::string registration = ": registering it fails with an error box";
  const std::string file = "/R: " + std::string(name);
  // The tests go from coarse to fine and stop at the first that applies, since the exports mean
  // nothing in a file that is no program or is damaged.
  if (exports.status == PeStatus::kNotPe) {
    c.Add(Severity::kError, line, file + " is no program library (no PE header)" + registration);
  } else if (exports.status == PeStatus::kDamaged) {
    c.Add(Severity::kError, line,
          file + " is a damaged program file (" + exports.problem + ")" + registration);
  } else if (!Exports(exports, kRegisterEntry)) {
    c.Add(Severity::kError, line, file + " exports no DllRegisterServer" + registration);
  }
}

// Checks the file entries in the plan's order while following which disk is in hand, and records
// each known destination in the shared Installed. The shortcut, association and start checks read
// those records, so Run has to come before them.
class FileChecks {
 public:
  FileChecks(CheckContext& c, const Disks& disks, Installed& installed)
      : c_(c), disks_(disks), installed_(installed) {}

  void Run(const InstallPlan& plan, const PlanNumbers& numbers) {
    std::size_t disk = 0;
    for (std::size_t i = 0; i < plan.files.size(); ++i) {
      const FileEntry& entry = plan.files[i];
      // Counted before the entry is checked, because the marked file itself is already on the new
      // disk. File1, File2 with (Dch) and File3 give disks 0, 1 and 1, and disksUsed_ becomes 2.
      if (entry.diskChange) ++disk;
      One(entry, numbers.files[i], disk);
    }
    disksUsed_ = disk + 1;
    CheckDiskCount();
  }

  std::size_t DisksUsed() const { return disksUsed_; }

 private:
  // The order matters: the source is found and read first, then the compressed data settles the
  // real destination and the expanded image, and the component and destination checks use those
  // two results.
  void One(const FileEntry& entry, int number, std::size_t disk) {
    const std::string key = NumberedKey("File", number);
    const int line = c_.Line("CopyFile", key);
    const std::string name(FileNamePart(entry.source));
    CheckOptions(c_, line, entry.options);
    std::string destination = ExpandRunMacros(entry.destination, c_.folders);
    // Without a source nothing is installed, so the entry leaves no destination behind and a
    // shortcut to it is reported as well.
    if (name.empty()) {
      c_.Add(Severity::kError, line,
             "the path names no source file (it ends in '\\' or ':'): SETUP finds nothing to copy");
      return;
    }
    SourceFile source;
    std::optional<DiskSource> made;  // from the folder of files: what the build makes of it
    // For a build from the folder of files the compressed source need not exist yet; the file it
    // will be made from is looked up instead. Sources that are not compressed take the same way as
    // with finished disks.
    if (c_.filesFolder && entry.compressed) {
      made = FromFiles(entry, line);
      if (made) source.path = made->input;
    } else {
      source.path = Locate(entry, name, disk, line);
    }
    // The contents matter for two things, the header of a compressed source and the exports of a
    // component; other files are just located. A failed read adds no message and leaves out the
    // checks that depend on it.
    if (source.path && (entry.compressed || RegistersComponent(entry.options))) {
      source.read = fs::ReadAll(*source.path, source.bytes, kLargestReadFile).Ok();
    }
    // Starts as the bytes read, which is right for a plain file and for an original still to be
    // compressed. Expanded replaces it when the source is really compressed.
    std::string image = source.bytes;
    const bool autoName = FileNamePart(destination) == kAutoExtName;
    // Here the bytes are the original's, so there is no header to read and one is filled in by
    // hand. A source found compressed already has compress false and goes through the next branch
    // like a file from a disk.
    if (made && made->compress) {
      // The build compresses the original and records its last character in the header.
      platform::lz::SzddHeader header;
      // The same character ProduceDiskFile hands to the encoder, so the check arrives at the name
      // the finished disk will give.
      header.missingChar = made->missingChar;
      destination = Recorded(name, destination, header, line);
    } else if (entry.compressed && source.read) {
      destination = Expanded(name, destination, source.bytes, image, line);
    } else if (!entry.compressed && autoName) {
      c_.Add(Severity::kWarning, line,
             name +
                 " is not compressed, so AUTO.EXT is an ordinary name: it is installed as a "
                 "file named AUTO.EXT");
    }
    // Has to follow the branches above, as Expanded may only just have put the real program into
    // image.
    if (source.read && RegistersComponent(entry.options)) CheckComponent(c_, line, name, image);
    // Without its source, the name a compressed file records is not known, nor its destination.
    const bool nameUnknown = entry.compressed && autoName && !source.read;
    // The folder is checked either way. An unknown name is not recorded, since two such entries in
    // one folder would both stand as AUTO.EXT and the second would be called a repeated install.
    CheckDestination(destination, number, line, !nameUnknown);
  }

  // The file a build takes for a compressed source from the folder of files, found by the
  // build's own rule; the build's refusal when there is none.
  std::optional<DiskSource> FromFiles(const FileEntry& entry, int line) {
    std::string problem;
    // Takes the folder of files to be the first one listed, so c.disks must not be empty when
    // c.filesFolder is set.
    std::optional<DiskSource> made = ResolveEntrySource(entry, disks_.Listing(0), problem);
    if (!made) c_.Add(Severity::kError, line, problem + ": the build cannot make this source");
    return made;
  }

  // Where the run finds the source: in the folder of its disk.
  std::optional<std::string> Locate(const FileEntry& entry, const std::string& name,
                                    std::size_t disk, int line) {
    // The entry's own disk comes first: a file that lies on several disks is fine as long as the
    // right one has it.
    if (disk < disks_.Count()) {
      if (auto found = disks_.Find(disk, name)) return found;
    }
    for (std::size_t other = 0; other < disks_.Count(); ++other) {
      const std::optional<std::string> found = disks_.Find(other, name);
      if (!found) continue;
      // No folder was given for this disk, so nothing can be said about a wrong place;
      // CheckDiskCount reports the shortage once for the whole script.
      if (disk >= disks_.Count()) return found;  // that disk was not given: anywhere will do
      std::string text = name + " is on disk " + std::to_string(other + 1) + " (" +
                         disks_.Folder(other) + "), but SETUP looks for it on disk " +
                         std::to_string(disk + 1);
      // The run waits for a disk by looking for the marked file, so a misplaced one blocks it,
      // while any other misplaced file is passed over. Both are errors, with different results for
      // the user.
      if (entry.diskChange) {
        text +=
            ", the disk it asks for before this file: it asks again and again, and the user "
            "can only cancel the setup";
      } else {
        text += " and skips it without a word";
        // The hint fits just a file that lies further on: if an unmarked entry is read on disk 1
        // and its file is on disk 2, a marker is probably absent. Markers never lead back to an
        // earlier disk.
        if (other > disk) {
          text += "; mark the first file of disk " + std::to_string(other + 1) + " with (Dch)";
        }
      }
      c_.Add(Severity::kError, line, text);
      // The path is returned in spite of the error, so that the contents are still checked and one
      // misplaced file does not hide its other problems.
      return found;
    }
    std::string text = name + " is in no source folder";
    if (entry.diskChange) {
      text += ": it is the first file of disk " + std::to_string(disk + 1) +
              ", so SETUP asks for that disk again and again, and the user can only cancel the "
              "setup";
    } else {
      text += ": SETUP skips it without a word";
    }
    text += " (a source is looked for in its disk's own folder, by its name only)";
    c_.Add(Severity::kError, line, text);
    return std::nullopt;
  }

  // The destination a compressed source is installed at, and its expanded bytes in `image`.
  std::string Expanded(const std::string& name, const std::string& destination,
                       const std::string& bytes, std::string& image, int line) {
    platform::lz::SzddHeader header;
    const bool autoName = FileNamePart(destination) == kAutoExtName;
    // Without a header no original name is recorded, so AUTO.EXT falls back to the source's own
    // name, underscore included, and image keeps the bytes as read because they are installed
    // unchanged.
    if (!platform::lz::ReadHeader(bytes, header)) {
      std::string text =
          name + " ends in '_' but is not SZDD-compressed: SETUP installs it as it is";
      if (autoName) text += ", named " + Folded(name);
      c_.Add(Severity::kError, line, text);
      if (!autoName) return destination;
      return FolderOf(destination) + Folded(name);
    }
    // Damaged data is reported but the destination is still worked out from the header, which was
    // readable. The file thus counts as installed, and shortcuts to it do not add messages about
    // the same cause.
    const platform::lz::ExpandResult result = platform::lz::Expand(bytes, image);
    if (result != platform::lz::ExpandResult::kOk) {
      c_.Add(Severity::kError, line,
             name + " is damaged (its compressed data " +
                 (result == platform::lz::ExpandResult::kTruncated ? "ends early"
                                                                   : "is inconsistent") +
                 "): SETUP installs nothing and reports a failure");
    }
    return Recorded(name, destination, header, line);
  }

  // The destination of a compressed source whose header is `header`: AUTO.EXT becomes the name
  // it records.
  std::string Recorded(const std::string& name, const std::string& destination,
                       const platform::lz::SzddHeader& header, int line) {
    // A name given by the script wins over the recorded one, so the header is of no interest then.
    if (FileNamePart(destination) != kAutoExtName) return destination;
    // For MELODAN.EX_ with the character E the name is MELODAN.EXE. It is folded because later
    // lookups and messages use one spelling.
    const std::string recorded = Folded(platform::lz::ExpandedName(name, header));
    // Besides a header that holds no character, this is met when the build finds none to record:
    // the original's name differs in more than its last character, or that character is not a
    // single byte.
    if (header.missingChar == '\0') {
      c_.Add(Severity::kError, line,
             name + " records no last character of its name, so AUTO.EXT installs it as " +
                 recorded + "; give the name after a '|' (" + name + "|" + recorded + "?)");
    }
    return FolderOf(destination) + recorded;
  }

  // First asks whether the folder will be there, then whether another entry installs to the same
  // path. The second needs the final name, the first does not.
  void CheckDestination(const std::string& destination, int number, int line, bool known) {
    const std::string shown = ShownPath(destination);
    if (!IsFullPath(destination)) {
      c_.Add(Severity::kWarning, line,
             Quote(shown) + " is not a full path: SETUP copies it to whatever folder it runs in");
    } else {
      const std::string folder = FolderOf(destination);
      // Asks the listed folders directly and not HasFolder, which would also accept a folder
      // because an earlier file is aimed at it; copying a file does not make its folder.
      if (!folder.empty() && !ExistsBeforeTheRun(folder) &&
          !installed_.folders.contains(Folded(folder))) {
        if (IsUnderTarget(folder)) {
          c_.Add(Severity::kError, line,
                 "its folder " + ShownPath(folder) +
                     " is not made: SETUP copies into existing folders only; list it under "
                     "[MakeFolder]");
        } else {
          // A folder of the system's ((Win)\FONTS) usually is there; the writer should know.
          c_.Add(Severity::kNote, line,
                 "its folder " + ShownPath(folder) +
                     " is not made by the script: it must already be on the machine");
        }
      }
    }
    if (!known) return;
    // The first entry keeps the path. If File2, File5 and File7 share one destination, both later
    // ones are reported against File2.
    const auto [earlier, first] = installed_.files.try_emplace(Folded(destination), number);
    if (!first) {
      c_.Add(Severity::kWarning, line,
             "installs " + shown + " again (" + NumberedKey("File", earlier->second) +
                 " installs it too): the later copy replaces it or asks to overwrite it");
    }
  }

  void CheckDiskCount() {
    if (c_.filesFolder) return;  // the build makes as many disks as the script asks for
    const std::size_t given = disks_.Count();
    if (disksUsed_ > given) {
      c_.Add(Severity::kWarning, 0,
             "the script asks for " + std::to_string(disksUsed_) + " disks, but " +
                 std::to_string(given) + " source folder" + (given == 1 ? " was" : "s were") +
                 " given: the files of the later disks were looked for in every folder");
    }
    // Folders beyond the last disk in use: with three given and one used, indexes 1 and 2 are
    // reported as disks 2 and 3. The loop does nothing when too few were given.
    for (std::size_t disk = disksUsed_; disk < given; ++disk) {
      c_.Add(Severity::kWarning, 0,
             "source folder " + Quote(disks_.Folder(disk)) + " (disk " + std::to_string(disk + 1) +
                 ") is never asked for: no (Dch) entry starts disk " + std::to_string(disk + 1));
    }
  }

  CheckContext& c_;
  const Disks& disks_;
  // Owned by CheckInstall and shared with the checks that follow; this class reads its folders and
  // adds its files.
  Installed& installed_;
  // The first disk is in use even if the script copies nothing.
  std::size_t disksUsed_ = 1;
};

// These files are needed from disk 1 without being entries of the plan, so the file checks do not
// cover them.
void CheckFirstDisk(CheckContext& c, const Disks& disks) {
  if (disks.Count() == 0) return;
  if (!disks.Find(0, kSetupProgram)) {
    c.Add(Severity::kWarning, 0,
          "SETUP.EXE is not in " + Quote(disks.Folder(0)) +
              ": the disk cannot start, and the run could not copy the uninstaller from it");
  }
  const std::string readme = c.read("Readme", "File");
  if (readme.empty()) return;
  // The listing holds bare names, so the readme is found just when the script gives it as one,
  // without a folder.
  const std::optional<std::string> found = disks.Find(0, readme);
  if (!found) {
    c.Add(Severity::kWarning, c.Line("Readme", "File"),
          readme + " is not in the first disk's folder: no readme is shown");
    return;
  }
  std::string text;
  // A readme that cannot be read passes without a message here, because its encoding is then
  // unknown.
  if (fs::ReadAll(*found, text, kLargestReadFile).Ok() &&
      EncodingOf(text) != ScriptEncoding::kShiftJis) {
    c.Add(Severity::kWarning, c.Line("Readme", "File"),
          readme + " is not Shift-JIS (it is " +
              (EncodingOf(text) == ScriptEncoding::kUtf16 ? "UTF-16" : "UTF-8") +
              "): the dialog shows its Japanese text garbled");
  }
}

// What start-up and the free-space check make of the script as a whole.
void CheckWhole(CheckContext& c, const InstallPlan& plan, const PlanNumbers& numbers) {
  if (c.read("ProgramID", "ID").empty()) {
    c.Add(Severity::kNote, 0,
          "no [ProgramID] ID: SETUP does not remember the target folder for the next install "
          "of this program");
  }
  // The first entry with a marker is enough, as the free-space check is left out for the whole
  // run; the loop stops there to give one note and not one for each disk.
  for (std::size_t i = 0; i < plan.files.size(); ++i) {
    if (!plan.files[i].diskChange) continue;
    c.Add(Severity::kNote, c.Line("CopyFile", NumberedKey("File", numbers.files[i])),
          "with files on a later disk SETUP cannot measure the sources before the run, so it "
          "leaves out the free-space check");
    break;
  }
}

// Links are compared with what the earlier passes recorded, so an entry dropped or left without a
// source shows up here as something not installed.
void CheckShortcuts(CheckContext& c, const InstallPlan& plan, const PlanNumbers& numbers,
                    const Installed& installed) {
  std::map<std::string, int> links;
  for (std::size_t i = 0; i < plan.shortcuts.size(); ++i) {
    const int n = numbers.shortcuts[i];
    // Targets outside the target folder are not judged, since they may be on the machine already.
    // Has accepts folders too, so a shortcut that opens an installed folder is in order.
    const ShortcutLink link = ResolveShortcut(plan.shortcuts[i], c.folders);
    // A link to nothing: the user's first click on the new program fails.
    if (IsUnderTarget(link.target) && !installed.Has(link.target)) {
      c.Add(Severity::kError, c.Line("ShortCut", NumberedKey("Make", n)),
            "the shortcut opens " + ShownPath(link.target) + ", which the script does not install");
    }
    if (!link.workingFolder.empty() && IsUnderTarget(link.workingFolder) &&
        !installed.HasFolder(link.workingFolder)) {
      c.Add(Severity::kWarning, c.Line("ShortCut", NumberedKey("Name", n)),
            "the working folder " + ShownPath(link.workingFolder) +
                " is not made by the script: the link gets the target's folder instead");
    }
    // Two links collide when both place and name agree. The place's number in front keeps the same
    // name on, say, two different menus apart, and folding makes "App" and "APP" one link.
    const std::string where =
        std::to_string(static_cast<int>(link.place)) + Folded(RemoveBackslash(link.linkName, "T"));
    const auto [earlier, first] = links.try_emplace(where, n);
    if (!first) {
      c.Add(Severity::kWarning, c.Line("ShortCut", NumberedKey("Make", n)),
            "makes the same link as " + NumberedKey("Make", earlier->second) +
                ": the later one replaces it");
    }
  }
}

void CheckRelates(CheckContext& c, const InstallPlan& plan, const PlanNumbers& numbers,
                  const Installed& installed) {
  std::map<std::string, int> extensions;
  for (std::size_t i = 0; i < plan.relates.size(); ++i) {
    const int n = numbers.relates[i];
    const int nameLine = c.Line("Relate", NumberedKey("Name", n));
    const int fileLine = c.Line("Relate", NumberedKey("File", n));
    const RelateName name = ParseRelateName(plan.relates[i].name);
    // One finding at most about the form of the extension: a leading dot is named first, and the
    // tests for an empty text or for blanks apply just without it.
    if (name.extension.starts_with('.')) {
      c.Add(Severity::kWarning, nameLine,
            "write the extension without its dot: SETUP associates '." + name.extension + "'");
    } else if (name.extension.empty()) {
      c.Add(Severity::kWarning, nameLine, "the extension is empty: SETUP associates '.'");
    } else if (name.extension.find_first_of("\\ ") != std::string::npos) {
      c.Add(Severity::kWarning, nameLine,
            "an extension holds no '\\' or blank: " + Quote(name.extension) +
                " is not what files end in");
    }
    // Compared regardless of case, so "txt" and "TXT" are one extension. Later repeats are all
    // reported against the first Name.
    const auto [earlier, first] = extensions.try_emplace(Folded(name.extension), n);
    if (!first) {
      c.Add(Severity::kWarning, nameLine,
            "the extension is associated already, by " + NumberedKey("Name", earlier->second) +
                ": the later one replaces it");
    }
    const std::string& file = plan.relates[i].file;
    const RelateFile resolved = ResolveRelateFile(file, c.folders);
    // A program outside the target folder may belong to the system or to another product, so its
    // absence from the script says nothing.
    if (IsUnderTarget(resolved.program) && !installed.Has(resolved.program)) {
      c.Add(Severity::kWarning, fileLine,
            "the association opens " + ShownPath(resolved.program) +
                ", which the script does not install");
    }
    // Text after the first comma is the icon index: "VIEW.EXE,2" has the index "2". Without a
    // comma there is none to check.
    const std::size_t comma = file.find(',');
    if (comma != std::string::npos && !TryParseScriptInteger(file.substr(comma + 1))) {
      c.Add(Severity::kWarning, fileLine,
            "the icon index " + Quote(file.substr(comma + 1)) + " is no number");
    }
  }
}

void CheckExecute(CheckContext& c, const Installed& installed) {
  const std::string value = ReadExecuteFile(c.read);
  // Neither an empty value nor the request to restart names a program, so there is nothing to
  // resolve or look for.
  if (value.empty() || value == kRebootRequest) return;
  const ExecuteRequest request = ResolveExecuteFile(value, c.folders);
  // Given for any program, installed or not, because it depends on how SETUP is started and not on
  // the script's contents.
  c.Add(
      Severity::kNote, c.Line("ExecuteFile", "File"),
      "an unattended install (SETUP /S or /PASSIVE) does not start " + ShownPath(request.program));
  if (IsUnderTarget(request.program) && !installed.Has(request.program)) {
    c.Add(Severity::kWarning, c.Line("ExecuteFile", "File"),
          "SETUP opens " + ShownPath(request.program) +
              " at the end, which the script does not install: the user gets a failure box");
  }
}

}  // namespace

void CheckInstall(CheckContext& c) {
  PlanNumbers numbers;
  // The plan's lists hold just the entries that were kept, and numbers gives each its key number
  // at the same index. If File2 is left out, plan.files[1] is File3 and numbers.files[1] is 3;
  // messages need that number to name the key.
  const InstallPlan plan = ReadInstallPlan(c.read, kPlanSource, {true, true, true, true}, &numbers);
  CheckDropped(c, numbers);
  CheckGaps(c);
  CheckWhole(c, plan, numbers);

  Installed installed;
  // The target counts as made, so files directly in it need no [MakeFolder] entry. It must end in
  // a backslash like the other entries, since CheckDestination looks for the exact text.
  installed.folders.insert(Folded(c.folders.target));
  // Folders come before files because the file checks ask for them, and both come before the last
  // three checks, which compare what SETUP opens with everything recorded by then.
  CheckFolders(c, plan, numbers, installed);
  const Disks disks(c.disks, c);
  CheckFirstDisk(c, disks);
  FileChecks(c, disks, installed).Run(plan, numbers);
  CheckShortcuts(c, plan, numbers, installed);
  CheckRelates(c, plan, numbers, installed);
  CheckExecute(c, installed);
}

}  // namespace setup::package
