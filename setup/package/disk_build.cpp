/*
 * Turns a script and a folder of files into numbered disk folders, built under the output name
 * plus ".partial" and renamed at the end. Builder::Run takes six stages in a fixed order, each
 * relying on what the earlier ones left in the members: the files are gathered into made_, their
 * bytes produced, the plan's entries spread over disks, the disks written, then checked, then
 * published. The first stage to return false ends the build, with its reasons in report_.errors.
 * Plan entries refer to made_ by index, so one file can serve several entries and lie on several
 * disks.
 */
#include "setup/package/disk_build.h"

#include <map>
#include <set>

#include "platform/core/text.h"
#include "platform/files/digest.h"
#include "platform/files/file_system.h"
#include "platform/files/whole_file.h"
#include "setup/install/script/disk_checksums.h"
#include "setup/install/script/install_plan.h"
#include "setup/package/check_context.h"
#include "setup/package/disk_sources.h"
#include "setup/package/disk_split.h"
#include "setup/package/folder_listing.h"
#include "setup/package/script_check.h"
#include "setup/package/script_layout.h"
#include "setup/package/script_markers.h"
#include "setup/util/strutil.h"

namespace setup::package {

namespace {

namespace fs = platform::fs;

constexpr std::uint64_t kLargestScript = 16u << 20;
constexpr char kSetupName[] = "SETUP.EXE";
// ReadPlanFiles gets this as its source folder; the real folder of files comes in later, when
// ResolveEntrySource looks each entry up in files_.
constexpr std::string_view kPlanSource = "A:\\";
constexpr char kPartialSuffix[] = ".partial";

// One file of the set before it is placed on a disk.
struct MadeFile {
  DiskSource source;
  std::string input;  // as read: read again when the disk is written, and must be the same
  std::string bytes;  // what the disk gets
};

// Expects a name already in upper case, as LooksLikeDiskSet passes it. "DISK12" passes; "DISK"
// alone and "DISK1A" do not.
bool IsDiskFolderName(std::string_view name) {
  if (!name.starts_with("DISK") || name.size() == 4) return false;
  for (const char c : name.substr(4)) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// The entries of a folder, "." and ".." left out; folders marked by the flag.
std::vector<fs::FoundFile> Entries(const std::string& folder) {
  std::vector<fs::FoundFile> entries;
  fs::FileSearch search(JoinPath(folder, "*"));
  for (bool more = search.Found(); more; more = search.Next()) {
    if (search.Current().name != "." && search.Current().name != "..") {
      entries.push_back(search.Current());
    }
  }
  return entries;
}

bool IsFolder(const std::string& path) {
  std::uint32_t attributes = 0;
  return fs::ReadAttributes(path, attributes).Ok() && (attributes & fs::attr::kDirectory) != 0;
}

bool Exists(const std::string& path) {
  std::uint32_t attributes = 0;
  return fs::ReadAttributes(path, attributes).Ok();
}

// A folder this tool made (or an empty one): its disks, the manifest and the checksums only.
bool LooksLikeDiskSet(const std::string& folder) {
  for (const fs::FoundFile& entry : Entries(folder)) {
    const bool isFolder = (entry.attributes & fs::attr::kDirectory) != 0;
    const std::string name = Folded(entry.name);
    // The kind of entry picks the test: a folder must have a disk's name, a file must be one of
    // the two lists. A file called DISK1 or a folder called MANIFEST.TXT therefore makes the whole
    // folder foreign.
    if (isFolder ? !IsDiskFolderName(name) : name != kManifestName && name != kChecksumsName) {
      return false;
    }
  }
  return true;
}

// Works from the bottom up, because a folder can be removed only once it is empty. The first entry
// that cannot be removed stops it, and what was deleted before that stays deleted.
bool RemoveTree(const std::string& folder) {
  for (const fs::FoundFile& entry : Entries(folder)) {
    const std::string path = JoinPath(folder, entry.name);
    const bool removed =
        (entry.attributes & fs::attr::kDirectory) != 0 ? RemoveTree(path) : fs::DiscardFile(path);
    if (!removed) return false;
  }
  return fs::RemoveFolder(folder).Ok();
}

// The folder and every missing level above it.
platform::Error MakeFolders(const std::string& path) {
  // An existing level ends the recursion. For "C:\OUT\SET" with neither level there, the parent
  // "C:\OUT" is made first; its own parent "C:" ends in a colon and is skipped, since a drive
  // cannot be made.
  if (path.empty() || IsFolder(path)) return platform::error::kSuccess;
  const std::size_t separator = path.find_last_of("\\/");
  if (separator != std::string::npos && separator > 0) {
    const std::string parent = path.substr(0, separator);
    if (!parent.ends_with(':')) {
      const platform::Error made = MakeFolders(parent);
      if (made.Failed()) return made;
    }
  }
  return fs::MakeFolder(path);
}

std::string Trimmed(std::string path) {
  // "C:\SETS\" becomes "C:\SETS", but "C:\" keeps its backslash, because "C:" alone means the
  // current folder of that drive. Without the trimming, the suffix for partial_ would give
  // "C:\SETS\.partial", a folder inside the output.
  while (path.size() > 1 && (path.back() == '\\' || path.back() == '/') && !path.ends_with(":\\")) {
    path.pop_back();
  }
  return path;
}

// The last level of a path of either kind.
std::string NameOf(std::string_view path) {
  // The colon counts as a separator too, so "C:APP.INI" gives "APP.INI" just as "C:\WORK\APP.INI"
  // does.
  const std::size_t separator = path.find_last_of("\\/:");
  return std::string(separator == std::string_view::npos ? path : path.substr(separator + 1));
}

// Holds the state of a single build and is good for one Run, which moves the report out. plan_,
// numbers_, entryFile_ and split_.diskOf run in parallel: index i means the same plan entry in
// each of them.
class Builder {
 public:
  explicit Builder(const BuildInput& input)
      : input_(input), out_(Trimmed(input.outFolder)), partial_(out_ + kPartialSuffix) {}

  BuildReport Run() {
    // The chain stops at the first stage that fails, so a later stage can count on everything
    // before it having succeeded.
    if (Prepare() && Produce() && Split() && Write() && Check() && Publish()) report_.ok = true;
    // madePartial_ guards the clean-up: a folder of that name that this build refused to touch is
    // not deleted. A failed removal is ignored, since the report already holds the error that
    // matters.
    if (!report_.ok && madePartial_) (void)RemoveTree(partial_);
    return std::move(report_);
  }

 private:
  void Fail(std::string message) { report_.errors.push_back(std::move(message)); }
  void Step(const std::string& step) const {
    if (input_.onStep) input_.onStep(step);
  }

  bool Prepare() {
    if (!ReadScript()) return false;
    files_ = ListFiles(input_.filesFolder);
    // The listing may report no error although the path is not a folder; the message then uses
    // "path not found" in place of the missing error code.
    if (files_.error.Failed() || !IsFolder(input_.filesFolder)) {
      Fail("the folder of files " + input_.filesFolder + " cannot be listed: " +
           ErrorText(files_.error.Failed() ? files_.error : platform::error::kPathNotFound));
      return false;
    }
    // Publish clears the output folder, so it must not be the folder the sources are read from.
    if (Folded(out_) == Folded(Trimmed(input_.filesFolder))) {
      Fail("the output folder must not be the folder of files");
      return false;
    }
    // Tested before the long work of compressing so that a wrong output folder is refused at once.
    // Publish tests again, because the folder can change in the meantime.
    if (Exists(out_) && !(IsFolder(out_) && LooksLikeDiskSet(out_))) {
      Fail(ForeignOutput());
      return false;
    }
    const ScriptReader read = ScriptBytesReader(script_);
    // numbers_[i] receives the number in the FileN key of plan_[i]; messages and disk markers need
    // that number, not the position in the plan.
    plan_ = ReadPlanFiles(read, kPlanSource, &numbers_);
    readme_ = read("Readme", "File");
    // The order matters: FirstDiskCount and Placement take the first places of made_ for disk 1's
    // own files, so these must be added before any entry.
    return AddFirstDisk() && AddEntries();
  }

  bool ReadScript() {
    const platform::Error read = fs::ReadAll(input_.scriptPath, script_, kLargestScript);
    if (read.Failed()) {
      Fail("the script " + input_.scriptPath + " cannot be read: " + ErrorText(read));
      return false;
    }
    // Findings about the layout are dropped here; those in the report come from Check, which reads
    // the script with its markers in place.
    std::vector<Finding> ignored;
    layout_ = ReadLayout(script_, ignored);
    return true;
  }

  // Adds a file of the set under its disk name; the same name twice must be the same file.
  bool Add(DiskSource source, const std::string& why) {
    const std::string key = Folded(source.name);
    if (key == Folded(kDiskChecksumsName)) {
      Fail(why + ": " + source.name +
           " on a disk is the disk's checksum list, which this build writes; give the file "
           "another name");
      return false;
    }
    // made_.size() is the index the file gets if its name is new. For a known name try_emplace
    // changes nothing and returns the earlier index, so two entries that install one source to two
    // folders share one MadeFile.
    const auto [at, added] = index_.try_emplace(key, made_.size());
    if (added) {
      made_.push_back(MadeFile{std::move(source), {}, {}});
      return true;
    }
    const DiskSource& earlier = made_[at->second].source;
    if (earlier.input == source.input && earlier.compress == source.compress) return true;
    Fail(why + ": " + source.name + " would have to be made from " + source.input + " and from " +
         earlier.input + "; the run reads one file of that name");
    return false;
  }

  bool AddFirstDisk() {
    std::string setup = input_.setupProgram;
    // When the folder has no such file, the path where it should have been is used, so that the
    // message below can name it.
    if (setup.empty())
      setup = files_.Find(kSetupName).value_or(JoinPath(files_.folder, kSetupName));
    if (!fs::FileExists(setup)) {
      Fail("the setup program " + setup + " is missing (give it with --setup)");
      return false;
    }
    bool ok = Add(DiskSource{kSetupName, setup, false, '\0', "the setup program"}, kSetupName);
    ok = ok && Add(DiskSource{kScriptName, input_.scriptPath, false, '\0', "the setup script"},
                   kScriptName);
    if (!ok || readme_.empty()) return ok;
    if (readme_.find_first_of("\\:/") != std::string::npos) {
      Fail("[Readme] File " + readme_ +
           " lies in another folder; this build puts the readme "
           "beside SETUP.INI: name the file alone");
      return false;
    }
    const std::optional<std::string> readme = files_.Find(readme_);
    if (!readme) {
      Fail("the readme " + readme_ + " ([Readme] File) is not in " + files_.folder);
      return false;
    }
    return Add(DiskSource{readme_, *readme, false, '\0', "the readme"}, "[Readme] File");
  }

  bool AddEntries() {
    bool ok = true;
    for (std::size_t i = 0; i < plan_.size(); ++i) {
      const std::string key = "File" + std::to_string(numbers_[i]);
      std::string problem;
      std::optional<DiskSource> source = ResolveEntrySource(plan_[i], files_, problem);
      if (!source) {
        Fail("[CopyFile] " + key + ": " + problem);
        // Goes on after a bad entry so that one build reports them all. entryFile_ is then shorter
        // than plan_, which does no harm because the false result ends the build before Split
        // reads it.
        ok = false;
        continue;
      }
      if (Folded(source->name) == kScriptName) {
        Fail("[CopyFile] " + key +
             ": SETUP.INI on the disk is the script itself, which this "
             "build writes; install the file under another source name");
        ok = false;
        continue;
      }
      // Must come before Add, which moves the source away and lengthens made_. With three files in
      // made_, a new name gets index 3, the place where Add will put it; a known name gets its
      // earlier index.
      entryFile_.push_back(index_.contains(Folded(source->name)) ? index_[Folded(source->name)]
                                                                 : made_.size());
      // Add stands on the left so that it still runs after an earlier entry has failed; the other
      // way round, later conflicts would go unreported.
      ok = Add(std::move(*source), "[CopyFile] " + key) && ok;
    }
    return ok;
  }

  bool Produce() {
    bool ok = true;
    for (MadeFile& file : made_) {
      if (file.source.name == kScriptName) continue;  // made after the split
      Step((file.source.compress ? "compressing " : "reading ") + file.source.input);
      std::string problem;
      // Keeps both what was read and what the disk gets: WriteFile compares the first against the
      // file later and takes size and checksum from the second.
      if (!ProduceDiskFile(file.source, file.input, file.bytes, problem)) {
        Fail(problem);
        ok = false;
      }
    }
    return ok;
  }

  bool Split() {
    SplitRequest request;
    request.capacity = input_.diskSize;
    request.unit = input_.unit;
    // Each disk also carries a checksum list with a line per file, so the split is given the
    // function for the length of such a line.
    request.listLineBytes = DiskChecksumLineBytes;
    for (std::size_t i = 0; i < FirstDiskCount(); ++i) {
      if (made_[i].source.name == kScriptName) request.scriptIndex = i;
      // The script's own bytes are still empty at this point, so its size is that of the script as
      // read, without added markers. scriptIndex tells the split which item it is.
      const std::uint64_t size =
          made_[i].source.name == kScriptName ? script_.size() : made_[i].bytes.size();
      request.firstDisk.push_back(DiskItem{made_[i].source.name, size});
    }
    for (std::size_t i = 0; i < plan_.size(); ++i) {
      const MadeFile& file = made_[entryFile_[i]];
      request.entries.push_back(SplitEntry{
          numbers_[i], DiskItem{file.source.name, file.bytes.size()}, plan_[i].diskChange});
    }
    split_ = SplitOverDisks(request);
    if (!split_.ok) {
      Fail(split_.error);
      return false;
    }
    std::vector<int> lines;
    for (const int number : split_.markersAdded) {
      // Lines are looked up in the layout of the script as read, and the markers go into that same
      // text, so the line numbers fit.
      lines.push_back(layout_.LineOf("CopyFile", "File" + std::to_string(number)));
      report_.notes.push_back("File" + std::to_string(number) + " starts disk " +
                              std::to_string(DiskOfNumber(number) + 1) +
                              ": (Dch) added to its value in the script on disk 1");
    }
    made_[request.scriptIndex].bytes = WithDiskMarkers(script_, layout_, lines);
    // A copy of exactly what goes on disk 1. Check works on it, and it stays in the report even
    // when a later stage fails, so findings can still be quoted.
    report_.checkedScript = made_[request.scriptIndex].bytes;
    return true;
  }

  // Counts on AddFirstDisk having put the setup program, the script and, if one is named, the
  // readme at the front of made_.
  std::size_t FirstDiskCount() const { return readme_.empty() ? 2 : 3; }

  // Goes from a FileN number to its disk, counted from 0. With numbers_ 1, 2, 5 and diskOf 0, 0,
  // 1, number 5 is at position 2 and gives 1, which the note shows as disk 2.
  std::size_t DiskOfNumber(int number) const {
    for (std::size_t i = 0; i < numbers_.size(); ++i) {
      if (numbers_[i] == number) return split_.diskOf[i];
    }
    return 0;
  }

  // The files of each disk, in the order the run meets them; each name once per disk.
  std::vector<std::vector<std::size_t>> Placement() const {
    std::vector<std::vector<std::size_t>> disks(split_.DiskCount());
    std::vector<std::set<std::size_t>> seen(disks.size());
    auto place = [&](std::size_t disk, std::size_t file) {
      // insert reports true only the first time a file meets a disk. Entries using files 3, 3 and
      // 4 on disks 0, 0 and 1 put file 3 once on the first disk and file 4 on the second; a file
      // needed on both disks is written to both.
      if (seen[disk].insert(file).second) disks[disk].push_back(file);
    };
    for (std::size_t i = 0; i < FirstDiskCount(); ++i) place(0, i);
    for (std::size_t i = 0; i < plan_.size(); ++i) place(split_.diskOf[i], entryFile_[i]);
    return disks;
  }

  bool Write() {
    // The && chain deletes what is there only after it has proved to be a folder that looks like a
    // disk set. Anything else is left alone and ends the build.
    if (Exists(partial_) &&
        !(IsFolder(partial_) && LooksLikeDiskSet(partial_) && RemoveTree(partial_))) {
      Fail(partial_ +
           " is in the way (a set left from an earlier build that cannot be "
           "removed, or something else of that name)");
      return false;
    }
    const platform::Error made = MakeFolders(partial_);
    if (made.Failed()) {
      Fail(partial_ + " cannot be made: " + ErrorText(made));
      return false;
    }
    // From here on the folder is this build's own, and Run removes it if a later step fails.
    madePartial_ = true;
    const std::vector<std::vector<std::size_t>> disks = Placement();
    for (std::size_t disk = 0; disk < disks.size(); ++disk) {
      const std::string folder = JoinPath(partial_, DiskFolderName(disk));
      Step("writing " + DiskFolderName(disk));
      const platform::Error folderMade = fs::MakeFolder(folder);
      if (folderMade.Failed()) {
        Fail(folder + " cannot be made: " + ErrorText(folderMade));
        return false;
      }
      for (const std::size_t file : disks[disk]) {
        if (!WriteFile(folder, made_[file], disk)) return false;
      }
      // Has to follow the disk's files, because it takes their checksums from report_.files, which
      // WriteFile fills. The manifest in turn waits for all disks.
      if (!WriteChecksumList(folder, disk)) return false;
    }
    return WriteManifest();
  }

  // The disk's own list of its files, so that a disk that travels alone can still be checked
  // (by SETUP before it copies a file, by sha256sum in the disk's folder). The manifest lists it
  // like the other files of the disk.
  bool WriteChecksumList(const std::string& folder, std::size_t disk) {
    std::vector<DiskChecksum> lines;
    for (const ManifestFile& file : report_.files) {
      // report_.files also holds the files of the disks written earlier, hence the test.
      if (file.disk == disk) lines.push_back(DiskChecksum{file.name, file.sha256});
    }
    const std::string target = JoinPath(folder, kDiskChecksumsName);
    std::string text;
    platform::Error result = DiskChecksumsText(std::move(lines), text);
    if (result.Failed()) {
      Fail("the checksum list of " + DiskFolderName(disk) +
           " cannot hold its files: " + ErrorText(result));
      return false;
    }
    result = fs::WriteAll(target, text);
    if (result.Failed()) {
      Fail(target + " cannot be written: " + ErrorText(result));
      return false;
    }
    // The list's own line joins report_.files only after its text is finished, since a list cannot
    // hold its own checksum. The manifest and SHA256SUMS, written later, do include it.
    ManifestFile line{disk, kDiskChecksumsName, text.size(), "", "the disk's checksum list"};
    result = fs::Sha256Hex(text, line.sha256);
    if (result.Failed()) {
      Fail("no checksum for " + target + ": " + ErrorText(result));
      return false;
    }
    report_.files.push_back(std::move(line));
    return true;
  }

  // A file copied as it is keeps its source's date, which the run's overwrite rule compares.
  // What lands on the disk must come from the input as it was read: a file that changed since
  // (or while it was copied) would ship half old, half new.
  bool WriteFile(const std::string& folder, const MadeFile& file, std::size_t disk) {
    const std::string target = JoinPath(folder, file.source.name);
    const bool isScript = file.source.name == kScriptName;
    // Compressed files and the script are written from memory; the others are copied from their
    // source.
    const bool copied = !file.source.compress && !isScript;
    platform::Error result = copied ? fs::CopyOneFile(file.source.input, target, true)
                                    : fs::WriteAll(target, file.bytes);
    if (result.Failed()) {
      Fail(target + " cannot be written: " + ErrorText(result));
      return false;
    }
    if (!isScript) {
      std::string now;
      // For a copy the file on the disk is read back, which also catches a change during the
      // copying. A compressed file cannot be compared that way, so its source is read again. The
      // script is left out because its bytes come from the single read in ReadScript.
      result = fs::ReadAll(copied ? target : file.source.input, now);
      if (result.Failed() || now != file.input) {
        Fail(file.source.input +
             " changed while it was being read; build again once it is "
             "complete");
        return false;
      }
    }
    if (copied) (void)fs::WriteAttributes(target, fs::attr::kArchive);  // no read-only files
    ManifestFile line{disk, file.source.name, file.bytes.size(), "", file.source.origin};
    result = fs::Sha256Hex(file.bytes, line.sha256);
    if (result.Failed()) {
      Fail("no checksum for " + target + ": " + ErrorText(result));
      return false;
    }
    report_.files.push_back(std::move(line));
    return true;
  }

  bool WriteManifest() {
    const std::string scriptName = NameOf(input_.scriptPath);
    // Both lists lie beside the disk folders, under the two file names LooksLikeDiskSet accepts.
    // Another file added here must be accepted there too, or the next build would refuse this
    // output as foreign.
    for (const auto& [name, text] :
         {std::pair{kManifestName, ManifestText(scriptName, report_.files)},
          std::pair{kChecksumsName, ChecksumsText(report_.files)}}) {
      const platform::Error written = fs::WriteAll(JoinPath(partial_, name), text);
      if (written.Failed()) {
        Fail(JoinPath(partial_, name) + " cannot be written: " + ErrorText(written));
        return false;
      }
    }
    return true;
  }

  bool Check() {
    CheckInput check;
    // The disks are checked where they lie now, in the partial folder, with one source folder per
    // disk and disk 1 first.
    check.scriptPath = JoinPath(JoinPath(partial_, DiskFolderName(0)), kScriptName);
    for (std::size_t disk = 0; disk < split_.DiskCount(); ++disk) {
      check.sourceFolders.push_back(JoinPath(partial_, DiskFolderName(disk)));
    }
    report_.findings = CheckScriptBytes(report_.checkedScript, check);
    // The findings speak of the set where it will be.
    for (Finding& finding : report_.findings) ReplaceAll(finding.text, partial_, out_);
    const FindingCounts counts = CountFindings(report_.findings);
    // Warnings stop the build only when the input asks for it; otherwise they just stay in
    // report_.findings.
    if (counts.errors == 0 && (!input_.warningsAreErrors || counts.warnings == 0)) return true;
    Fail("the check of the disks found " + std::to_string(counts.errors) + " error(s)" +
         (input_.warningsAreErrors ? " and " + std::to_string(counts.warnings) + " warning(s)"
                                   : std::string()) +
         "; nothing was published");
    return false;
  }

  bool Publish() {
    NoteUnusedFiles();
    if (Exists(out_)) {
      if (!IsFolder(out_) || !LooksLikeDiskSet(out_)) {
        Fail(ForeignOutput());
        return false;
      }
      // The earlier set has to go first, because the new one takes over its name. This comes after
      // Check has passed, so a build that fails its check leaves the earlier set alone.
      if (!RemoveTree(out_)) {
        Fail("the earlier set in " + out_ + " cannot be removed (a file of it is in use?)");
        return false;
      }
    }
    const platform::Error renamed = fs::RenameFolder(partial_, out_);
    if (renamed.Failed()) {
      Fail(partial_ + " cannot be renamed to " + out_ + ": " + ErrorText(renamed));
      return false;
    }
    // The partial folder now bears the output name, so there is nothing left for Run to remove.
    madePartial_ = false;
    return true;
  }

  std::string ForeignOutput() const {
    return out_ +
           " holds other things than a disk set made by this tool; it is left as it is: "
           "choose a new or empty folder";
  }

  // A file of the folder is on no disk when no disk file is made from it and no disk holds a
  // file of its name: a SETUP.EXE given with --setup stands in for the folder's own, and a
  // compressed file made afresh for one the author left there. Paths are compared, not names:
  // a --setup program of another name must not hide the folder's file of that name.
  void NoteUnusedFiles() {
    std::set<std::string> used;
    for (const MadeFile& file : made_) {
      // Two paths per file: the one it was read from, and the one the folder of files would have
      // for its name on the disk. Both are folded, so case makes no difference.
      used.insert(Folded(file.source.input));
      used.insert(Folded(JoinPath(files_.folder, file.source.name)));
    }
    used.insert(Folded(input_.scriptPath));
    for (const auto& [folded, name] : files_.files) {
      if (used.contains(Folded(JoinPath(files_.folder, name)))) continue;
      const platform::text::SjisText sjis = platform::text::ToSjis(name);
      report_.notes.push_back(name + " is on no disk: the script does not name it" +
                              (sjis.Complete() ? std::string()
                                               : " (nor could it: Shift-JIS cannot hold " +
                                                     sjis.unheld + " of its name)"));
    }
  }

  // A reference, not a copy: the caller's BuildInput has to outlive the Builder.
  const BuildInput& input_;
  // Must stay declared before partial_, which the constructor builds from it; members are
  // initialised in the order of their declaration.
  std::string out_;
  std::string partial_;
  bool madePartial_ = false;
  BuildReport report_;
  std::string script_;
  ScriptLayout layout_;
  FolderListing files_;
  std::vector<FileEntry> plan_;
  std::vector<int> numbers_;
  std::string readme_;
  std::vector<MadeFile> made_;                // disk 1's own files first
  std::map<std::string, std::size_t> index_;  // disk name (upper case) -> made_
  std::vector<std::size_t> entryFile_;        // by plan entry: its file in made_
  SplitResult split_;
};

}  // namespace

BuildReport BuildDiskSet(const BuildInput& input) { return Builder(input).Run(); }

}  // namespace setup::package
