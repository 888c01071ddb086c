// KaedeDisk: tools for the makers of setup disks. "KaedeDisk check SCRIPT" reports what SETUP
// would silently get wrong in a setup script and its disks (see setup/package/script_check.h);
// "KaedeDisk build SCRIPT --out FOLDER" makes the disk set (setup/package/disk_build.h).
// Exit status: 0 done, 1 errors (or warnings with --werror), 2 wrong use or an unreadable
// script.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/core/error.h"
#include "platform/files/file_system.h"
#include "platform/files/whole_file.h"
#include "setup/package/disk_build.h"
#include "setup/package/script_check.h"
#include "setup/package/script_findings.h"
#include "setup/resources/setup_version.h"
#include "tools/console_text.h"
#include "tools/setup_disk/authenticode.h"
#include "tools/setup_disk/disk_image.h"
#include "tools/setup_disk/signed_inputs.h"

namespace {

namespace stdfs = std::filesystem;
using namespace setup::package;

// Printed by Run for --help. The sizes, default units and exit statuses told here are set in the
// code below (ParseDiskSize, Build, Check, Usage), so a change there needs one here. A new option
// also has to go into the short text in Usage and into the loop of Check or Build.
constexpr char kHelp[] =
    R"(NAME
    KaedeDisk - tools for the makers of Kaede Installer setup disks

SYNOPSIS
    KaedeDisk check SCRIPT [--source FOLDER]... [--files FOLDER] [--brief] [--werror]
    KaedeDisk build SCRIPT --out FOLDER [--files FOLDER] [--setup FILE]
                   [--disk-size SIZE] [--unit BYTES] [--iso FILE]
                   [--sign CERT.pfx [--sign-password-file FILE] [--sign-sources]]
                   [--brief] [--werror]
    KaedeDisk --version
    KaedeDisk --help

DESCRIPTION
    check
        Reads the setup script SCRIPT (SETUP.INI, Shift-JIS) with the same code SETUP.EXE reads
        it with, and reports what SETUP would silently tolerate or get wrong:
          - sections and keys SETUP never reads: unknown or misspelt names (with the name you
            probably meant), numbered keys beyond their range (Folder21, File100) or with
            leading zeros (File01), repeated sections and keys, lines the reader ignores;
            names in another case are read all the same and only noted;
          - numbers skipped in a group (File3 missing between File2 and File4);
          - values longer than the 254 bytes SETUP reads, quotes the reader drops, bytes that
            are not Shift-JIS, a script saved as UTF-8 or UTF-16;
          - tags, markers and macros in another case or misspelt ((dsk), (dch), (app),
            (local), windows_reboot): SETUP takes them for plain text; in a destination
            ([CopyFile], [MakeFolder]) that is an error, as is a leading (Name) that is no
            macro: the file would go to a folder of that name below wherever SETUP runs;
            macros where none is replaced (registry keys, link names, [Relate] names,
            [DeleteRegistry]);
          - entries SETUP drops: a registry key without a value name, an association without a
            program; keys that lack their leading key (Name without Make, Value without Key);
          - [CopyFile] sources missing from their disk, compressed sources (name ending in "_")
            that are not SZDD files or are damaged, AUTO.EXT destinations of files that record
            no name, /R components that export no DllRegisterServer, options SETUP or the
            uninstall ignore, destinations installed twice or into folders nobody makes;
          - [MakeFolder] folders listed before their parent, or whose parent nobody makes;
          - shortcuts, associations and the program started at the end that open a file in the
            target folder which the script does not install (for a shortcut an error).
        Findings are errors (SETUP will not do what the script says), warnings (it does
        something defined that is probably not what was meant) and notes.

    build
        Makes the disk set of a script from a folder of files, checks it as check does, and
        only then puts it in the output folder:
          OUT/DISK1/   SETUP.EXE, SETUP.INI (the script), the readme, the first sources
          OUT/DISK2/   ... the sources of each further disk
          OUT/DISKn/SHA256.SUM  the checksums of that disk's other files, which SETUP checks
                       each source against before it copies it; "sha256sum -c SHA256.SUM" in
                       the disk's folder checks a disk alone
          OUT/MANIFEST.TXT  every file with its disk, size, SHA-256 and where it came from
          OUT/SHA256SUMS    the same checksums; "sha256sum -c SHA256SUMS" in OUT checks a copy
        Sources are taken from the folder of files by the names the script gives them in
        [CopyFile]. A source whose name ends in "_" is made there and then: the file it stands
        for (the installed name after "|", or the source name with its last character put
        back: VIEWER.EXE for VIEWER.EX_) is SZDD-compressed, and the character is recorded so
        that AUTO.EXT finds the name; a file already of the source's name is taken as it is
        when no such original is there. Files copied as they are keep their dates, which the
        setup's overwrite rule compares.
        The sources are placed disk after disk in the order SETUP copies them (File1, File2
        ...). When the script marks disk changes with (Dch), its markers are kept and each disk
        is checked to hold its files; otherwise, with --disk-size, each disk is filled in turn
        and (Dch) is written into the script on disk 1 where a new disk starts. The output
        folder is replaced only by a complete set that passed the check, and only when it holds
        a set made by this tool; the set is made beside it first (OUT.partial). The same inputs
        give the same bytes.

OPTIONS OF BUILD
    --out FOLDER
        Where the set goes (required).
    --files FOLDER
        The folder of files; by default the script's own folder.
    --setup FILE
        The setup program to put on disk 1; by default SETUP.EXE in the folder of files.
    --disk-size SIZE
        What one disk holds: a number of bytes, with K, M or G for binary units (1440K), or
        floppy (a 1.44 MB diskette, 1457664 bytes) or cd (650 MB, 681984000 bytes, with
        2048-byte units); the disk's SHA256.SUM counts in it. Without it, everything goes on
        one disk unless the script says otherwise.
    --unit BYTES
        The allocation unit of the disks' file system: each file takes whole units (512 by
        default, 2048 with --disk-size cd; 1 counts plain bytes).
    --iso FILE
        Once the set is in place, makes the whole set (the DISKn folders, MANIFEST.TXT,
        SHA256SUMS) into one CD image: ISO 9660 with Joliet and Rock Ridge names, made by
        xorriso (Debian: apt-get install xorriso). SETUP finds each later disk in the DISKn
        folder beside DISK1, so an install from the CD asks for no disk. The image is written
        under FILE.partial and renamed to FILE only when complete. Without xorriso, or when it
        fails, the set stays published, no image is made, and the exit status is 1. FILE may
        not lie in the output folder.
    --sign CERT.pfx
        Signs the disk's SETUP.EXE with Authenticode (SHA-256) through osslsigncode (Debian:
        apt-get install osslsigncode) with the certificate and key of the PKCS#12 file. The
        programs are copied into OUT.signing and signed there (a signed copy replaces the
        unsigned one only when complete), so the folder of files never changes; the build
        then checks and lists the signed files. A wrong password, a damaged certificate or a
        file that cannot be signed: exit status 1, and no disk set is made.
    --sign-password-file FILE
        The certificate's password: the first line of FILE. Without it, the password is taken
        from the environment variable KAEDEDISK_SIGN_PASSWORD. It is never taken from the
        command line, and never printed.
    --sign-sources
        Signs every .exe and .dll of the folder of files as well (but SETUP.EXE, which --sign
        signs), before it is compressed.
    --brief, --werror
        As for check, for the check of the built set.

OPTIONS
    --source FOLDER
        The folder of a source disk; give one per disk, disk 1 first (a file marked (Dch)
        starts the next disk). Without it, the script's own folder is disk 1.
    --files FOLDER
        Checks the script against a folder of files as build --files takes it, before any
        disk is made: a compressed source (name ending in "_") is found as the file build
        compresses it from (the installed name after "|", or the source name with its last
        character put back), with the same error as build when there are several; the files
        of all disks lie in the one folder. Not together with --source.
    --brief
        One line per finding, as compilers write them: FILE:LINE:COLUMN: error: TEXT where
        the finding is about one place of the line (the key, the value, or the tag or macro
        within it; the column counts the bytes of the Shift-JIS line from 1), FILE:LINE: error:
        TEXT where it is about the line, FILE: error: TEXT for the whole file. Without it, the
        findings are grouped by section with the line they are about.
    --werror
        Warnings count as errors for the exit status.
    --version
        KaedeDisk's version and that of the SETUP.EXE it is made for (the version resource of
        the SETUP.EXE built beside it carries the same number).
    --help
        This text.

EXIT STATUS
    0   no errors (warnings and notes allowed); for build: the set is in place
    1   errors, or warnings with --werror; for build: nothing was published
    2   wrong use, or the script cannot be read

EXAMPLES
    KaedeDisk check SETUP.INI
        Checks the script against the files beside it.
    KaedeDisk check disk1/SETUP.INI --source disk1 --source disk2
        A two-disk package.
    KaedeDisk check --brief --werror build/melodan-disk/DISK1/SETUP.INI
        For a build: nothing may be wrong.
    KaedeDisk build SETUP.INI --files files --out disks --disk-size floppy
        Diskettes, with the (Dch) markers placed by the build.
    KaedeDisk build SETUP.INI --files files --out disks --disk-size floppy --iso disks.iso
        The same diskettes, and all of them on one CD image.

SEE ALSO
    The setup script's sections, keys, tags and macros: docs/script-reference.md
)";

// KaedeDisk is made with the setup program it makes disks for, so it carries its version.
constexpr char kVersion[] = "KaedeDisk " KAEDE_SETUP_VERSION_TEXT
                            "\nfor SETUP.EXE " KAEDE_SETUP_VERSION_TEXT " (Kaede Installer)\n";

// The file services take full paths (on the simulated platform, host paths start with "/").
std::string FullPath(const stdfs::path& path) {
  // Normalising removes "." and ".." by text alone, without looking at the disk: from /w,
  // "out/../a.iso" becomes /w/a.iso. IsWithin relies on this, since it compares paths part by
  // part. If no absolute path can be formed, the path is used as given.
  std::error_code error;
  const stdfs::path full = stdfs::absolute(path, error);
  return tools::PathText(error ? path : full.lexically_normal());
}

// Returns the exit status for wrong use, so that callers can report and leave in one statement.
// The reason comes first, then the short synopsis, both on the error stream.
int Usage(const std::string& why) {
  tools::Say(
      stderr,
      "KaedeDisk: " + why +
          "\nUsage: KaedeDisk check SCRIPT [--source FOLDER]... "
          "[--files FOLDER] [--brief] [--werror]\n       KaedeDisk build SCRIPT --out FOLDER "
          "[--files FOLDER] [--setup FILE] [--disk-size SIZE] [--unit BYTES] "
          "[--iso FILE] [--sign CERT.pfx [--sign-password-file FILE] [--sign-sources]] "
          "[--brief] [--werror]\n       KaedeDisk --version\n       KaedeDisk --help\n");
  return 2;
}

// Takes line ends off a system message, which would otherwise break the one-line error it is put
// into.
std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

// Parses the arguments, reads the script's bytes, has them checked and prints the findings.
// Returns 2 for wrong arguments or an unreadable script, and otherwise 0 or 1 by the counts of
// errors and warnings.
int Check(const std::vector<stdfs::path>& args) {
  std::vector<stdfs::path> scripts;
  std::vector<std::string> sources;
  std::string files;
  bool brief = false;
  bool werror = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const stdfs::path& arg = args[i];
    if (arg == "--brief") {
      brief = true;
    } else if (arg == "--werror") {
      werror = true;
    } else if (arg == "--source") {
      // An option that takes a value uses the next argument whatever it looks like; ++i skips it
      // so that it is not parsed again. "--source a --source b" keeps the order given, and that
      // order numbers the disks.
      if (i + 1 >= args.size()) return Usage("--source needs a folder");
      sources.push_back(FullPath(args[++i]));
    } else if (arg == "--files") {
      if (i + 1 >= args.size()) return Usage("--files needs a folder");
      files = FullPath(args[++i]);
    } else if (tools::PathText(arg).starts_with("--")) {
      // Only a leading "--" marks an option. An argument such as "-x" goes on to the list of
      // scripts.
      return Usage("unknown option " + tools::PathText(arg));
    } else {
      // Scripts are collected rather than refused at the second one, so options may stand before
      // or after the script and the count is judged once at the end.
      scripts.push_back(arg);
    }
  }
  if (scripts.size() != 1) return Usage("check takes one script");
  // Tested after the loop, so the clash is found whichever option came first.
  if (!files.empty() && !sources.empty()) {
    return Usage("--files takes the place of the source disks; give one or the other");
  }

  CheckInput input;
  // The checker gets full paths, while messages further down show the script's name as the user
  // typed it.
  input.scriptPath = FullPath(scripts[0]);
  input.sourceFolders = sources;
  input.filesFolder = files;
  std::string bytes;
  const platform::Error read = platform::fs::ReadAll(input.scriptPath, bytes);
  if (read.Failed()) {
    tools::Say(stderr, "KaedeDisk: cannot read " + tools::PathText(scripts[0]) + ": " +
                           Trimmed(platform::fs::SystemMessage(read)) + "\n");
    return 2;
  }
  // The bytes go in undecoded, so the checker can see the encoding and the line ends themselves.
  // QuoteLines below gets the same bytes, which keeps the quoted lines in step with the findings.
  const std::vector<Finding> findings = CheckScriptBytes(bytes, input);
  const std::string shown = tools::PathText(scripts[0]);
  tools::Say(stdout, brief ? FormatBrief(shown, findings)
                           : FormatForPeople(shown, findings, QuoteLines(bytes)));
  const FindingCounts counts = CountFindings(findings);
  // Parsed as (errors or strict warnings) ? 1 : 0. Notes do not touch the status: two warnings and
  // no error give 0, or 1 with --werror.
  return counts.errors > 0 || (werror && counts.warnings > 0) ? 1 : 0;
}

// A disk size as given: bytes, or K/M/G binary units, or a named medium. Nothing for text
// that is none of these, or zero.
struct DiskSize {
  std::uint64_t bytes = 0;
  std::uint64_t unit = 0;  // the medium's allocation unit; 0: the default
};

// Accepts one of two named media, or decimal digits with at most one suffix letter. Signs, blanks,
// fractions and longer suffixes such as "KB" give nothing.
std::optional<DiskSize> ParseDiskSize(const std::string& text) {
  // The named media carry their own allocation unit, and both sizes are whole multiples of it:
  // 2847 units of 512 here, 333000 units of 2048 for cd. The floppy size is less than 1440K, which
  // gives 1474560.
  if (text == "floppy") return DiskSize{1457664, 512};
  if (text == "cd") return DiskSize{681984000, 2048};
  std::uint64_t value = 0;
  std::size_t at = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    // Tested before multiplying: a value that passes can take ten times itself plus the largest
    // digit, 9, without passing UINT64_MAX.
    if (value > (UINT64_MAX - 9) / 10) return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(text[at] - '0');
  }
  // No digit at the start, as in an empty text, "K" or "-5".
  if (at == 0) return std::nullopt;
  const std::string suffix = text.substr(at);
  int shift = 0;
  if (suffix == "K" || suffix == "k")
    shift = 10;
  else if (suffix == "M" || suffix == "m")
    shift = 20;
  else if (suffix == "G" || suffix == "g")
    shift = 30;
  else if (!suffix.empty())
    return std::nullopt;
  // Shifting must lose no high bits. With G the limit is UINT64_MAX >> 30 = 17179869183, so
  // 17179869184G, which is 2 to the power of 64, is refused. Zero is refused here for the plain
  // and the suffixed forms alike.
  if (value == 0 || value > (UINT64_MAX >> shift)) return std::nullopt;
  // Unit 0 tells Build that the size names no medium. Example: 1440K is 1440 << 10 = 1474560
  // bytes.
  return DiskSize{value << shift, 0};
}

// Uses the size parser, so 2K works as well as 2048.
std::optional<std::uint64_t> ParseUnit(const std::string& text) {
  const std::optional<DiskSize> size = ParseDiskSize(text);
  // A unit other than 0 means the text was "floppy" or "cd", which are no unit sizes. The largest
  // value accepted is 1048576, written 1M; zero has already been refused by ParseDiskSize.
  if (!size || size->unit != 0 || size->bytes > (1u << 20)) return std::nullopt;
  return size->bytes;
}

// Adds up the file sizes by disk and prints a total line and one line per disk. Build calls it
// only for a report that is ok.
void SayBuilt(const BuildReport& report, const std::string& out, const BuildInput& input) {
  std::vector<std::uint64_t> perDisk;
  for (const ManifestFile& file : report.files) {
    // Disk numbers count from 0, so disk 1 needs two entries. Growing on demand lets the files
    // come in any order, and a disk number without files below the highest shows 0 bytes.
    if (perDisk.size() <= file.disk) perDisk.resize(file.disk + 1);
    perDisk[file.disk] += file.size;
  }
  std::string text = "KaedeDisk: " + std::to_string(perDisk.size()) +
                     (perDisk.size() == 1 ? " disk" : " disks") + ", " +
                     std::to_string(report.files.size()) + " files in " + out + "\n";
  for (std::size_t disk = 0; disk < perDisk.size(); ++disk) {
    text += "  " + DiskFolderName(disk) + ": " + std::to_string(perDisk[disk]) + " bytes";
    // The sum is of plain file sizes, not rounded up to allocation units, so it can be lower than
    // the space counted against the disk size.
    if (input.diskSize) text += " of " + std::to_string(*input.diskSize);
    text += "\n";
  }
  tools::Say(stdout, text);
}

// `path` is `folder` or lies below it (both full paths).
bool IsWithin(const std::string& path, const std::string& folder) {
  // Compares whole path parts, not characters. With the folder /w/out, /w/out/a.iso gives "a.iso"
  // and /w/out itself gives ".", both within; /w/out2/a.iso gives "../out2/a.iso" and is outside,
  // though the texts share a beginning.
  const stdfs::path relative = tools::HostPath(path).lexically_relative(tools::HostPath(folder));
  // The result is empty when no relative path exists, as between two drives. The test also keeps
  // begin() from being read on an empty path.
  return !relative.empty() && *relative.begin() != "..";
}

// Runs after the set is in place. A failure gives status 1 but leaves the set alone, and the
// message says so, because status 1 from the earlier steps means that no set was made.
int MakeImage(const std::string& set, const std::string& image) {
  const std::string problem = tools::MakeDiskImage(set, image);
  if (!problem.empty()) {
    tools::Say(stderr, "KaedeDisk: error: " + problem + "\nKaedeDisk: the disk set is in " + set +
                           ", but no image was made\n");
    return 1;
  }
  tools::Say(stdout, "KaedeDisk: the CD image is " + image + "\n");
  return 0;
}

// Works in stages: parse, refuse contradictory options, read the password, fill in defaults, sign,
// build, report, and make the image last. Wrong use is found before signing or building starts.
// From signing on, a failure returns 1 instead of 2.
int Build(const std::vector<stdfs::path>& args) {
  std::vector<stdfs::path> scripts;
  BuildInput input;
  std::string image;
  std::string certificate;
  std::string passwordFile;
  bool signSources = false;
  bool brief = false;
  // Kept apart from mediumUnit so that an explicit --unit wins whether it stands before or after
  // --disk-size.
  std::optional<std::uint64_t> unit;
  std::uint64_t mediumUnit = 0;
  for (std::size_t i = 0; i < args.size(); ++i) {
    // The text form serves for comparing option names; a script is stored from args[i] as the
    // original path.
    const std::string arg = tools::PathText(args[i]);
    const bool hasValue = i + 1 < args.size();
    if (arg == "--brief") {
      brief = true;
    } else if (arg == "--werror") {
      input.warningsAreErrors = true;
    } else if (arg == "--sign-sources") {
      signSources = true;
    } else if (arg == "--out" || arg == "--files" || arg == "--setup" || arg == "--iso" ||
               arg == "--sign" || arg == "--sign-password-file") {
      if (!hasValue) return Usage(arg + " needs a path");
      // The conditional below yields a reference to the chosen string and assigns to it. Its last
      // branch stands for --setup without testing the name, so a new option in the condition above
      // needs its own branch, or its path would land in setupProgram.
      const std::string path = FullPath(args[++i]);
      (arg == "--out"                  ? input.outFolder
       : arg == "--files"              ? input.filesFolder
       : arg == "--iso"                ? image
       : arg == "--sign"               ? certificate
       : arg == "--sign-password-file" ? passwordFile
                                       : input.setupProgram) = path;
    } else if (arg == "--disk-size") {
      if (!hasValue) return Usage("--disk-size needs a size");
      const std::optional<DiskSize> size = ParseDiskSize(tools::PathText(args[++i]));
      if (!size) return Usage("--disk-size takes bytes (1457664, 1440K, 650M), floppy or cd");
      input.diskSize = size->bytes;
      // Overwritten even when it is 0, so in "--disk-size cd --disk-size 700M" the unit of the cd
      // does not outlive its size.
      mediumUnit = size->unit;
    } else if (arg == "--unit") {
      if (!hasValue) return Usage("--unit needs a number of bytes");
      unit = ParseUnit(tools::PathText(args[++i]));
      if (!unit) return Usage("--unit takes a number of bytes from 1 to 1M");
    } else if (arg.starts_with("--")) {
      return Usage("unknown option " + arg);
    } else {
      scripts.push_back(args[i]);
    }
  }
  if (scripts.size() != 1) return Usage("build takes one script");
  if (input.outFolder.empty()) return Usage("build needs --out FOLDER");
  // The build replaces the output folder and the image is made from its contents, so an image
  // inside it would be in the way of both. Testing after the loop makes the order of --iso and
  // --out irrelevant.
  if (!image.empty() && IsWithin(image, input.outFolder)) {
    return Usage("the image cannot lie in the output folder, which holds the disk set only");
  }
  // Without a certificate these options would have no effect, so they are refused rather than
  // ignored.
  if (certificate.empty() && (signSources || !passwordFile.empty())) {
    return Usage("--sign-sources and --sign-password-file go with --sign CERTIFICATE");
  }
  tools::Signer signer{certificate, {}};
  if (!certificate.empty()) {
    std::string problem;
    // Read before any signing or building, so a missing password ends the run early. It is
    // reported as wrong use, with status 2.
    if (!tools::ReadSignPassword(passwordFile, signer.password, problem)) return Usage(problem);
  }
  // The script and files folder are settled here, before input goes to Prepare and BuildDiskSet. A
  // bare name such as SETUP.INI has an empty parent path, so "." stands in for the current folder.
  input.scriptPath = FullPath(scripts[0]);
  if (input.filesFolder.empty())
    input.filesFolder =
        FullPath(scripts[0].parent_path().empty() ? stdfs::path(".") : scripts[0].parent_path());
  // The order of choice is --unit, then the unit of a named medium, then 512. "--disk-size cd"
  // gives 2048, "--disk-size 650M" gives 512, and "--disk-size cd --unit 1" gives 1.
  input.unit = unit.value_or(mediumUnit != 0 ? mediumUnit : 512);

  // Declared outside the test for a certificate because Shown is called on it below for unsigned
  // builds too.
  tools::SignedInputs signedInputs;
  std::string signProblem;
  // The && skips Prepare when no certificate was given, and input then goes to the build as
  // parsed.
  if (!certificate.empty() && !signedInputs.Prepare(signer, signSources, input, signProblem)) {
    tools::Say(stderr, "KaedeDisk: error: " + signProblem + "\nKaedeDisk: no disk set was made\n");
    return 1;
  }
  BuildReport report = BuildDiskSet(input);
  // The three loops change the report in place and must come before the printing below, or texts
  // would go out without passing through Shown.
  for (Finding& finding : report.findings) finding.text = signedInputs.Shown(finding.text);
  for (std::string& note : report.notes) note = signedInputs.Shown(note);
  for (std::string& error : report.errors) error = signedInputs.Shown(error);
  const std::string shown = tools::PathText(scripts[0]);
  // Findings are printed whether or not the build succeeded, so a refused set still shows what was
  // found. The quoted lines come from checkedScript, the text the report was made on, not from a
  // new reading of the script.
  if (!report.findings.empty()) {
    tools::Say(stdout,
               brief ? FormatBrief(shown, report.findings)
                     : FormatForPeople(shown, report.findings, QuoteLines(report.checkedScript)));
  }
  for (const std::string& note : report.notes)
    tools::Say(stdout, "KaedeDisk: note: " + note + "\n");
  for (const std::string& error : report.errors) {
    tools::Say(stderr, "KaedeDisk: error: " + error + "\n");
  }
  // This flag alone decides the result; the error list above is just printed. Unlike Check,
  // nothing here counts warnings, because --werror was handed to the build as
  // input.warningsAreErrors.
  if (!report.ok) {
    tools::Say(stderr, "KaedeDisk: no disk set was made\n");
    return 1;
  }
  SayBuilt(report, input.outFolder, input);
  // Reached only when the set was made. Without --iso the status is 0; with it, the image decides
  // the status.
  return image.empty() ? 0 : MakeImage(input.outFolder, image);
}

// The first argument picks the command and the rest go to it without that word. Help and version
// are recognised in first place only: "check --help" reaches Check, which answers that the option
// is unknown, with status 2.
int Run(const std::vector<stdfs::path>& args) {
  if (args.empty()) return Usage("no command");
  const std::string command = tools::PathText(args[0]);
  // Help that was asked for goes to standard output with status 0, while Usage writes to the error
  // stream and returns 2.
  if (command == "--help" || command == "-h" || command == "help" || command == "/?") {
    tools::Say(stdout, kHelp);
    return 0;
  }
  if (command == "--version") {
    tools::Say(stdout, kVersion);
    return 0;
  }
  if (command == "check") return Check(std::vector<stdfs::path>(args.begin() + 1, args.end()));
  if (command == "build") return Build(std::vector<stdfs::path>(args.begin() + 1, args.end()));
  return Usage("unknown command " + command);
}

}  // namespace

#ifdef _WIN32
// Wide arguments let Windows paths hold names outside the current code page; stdfs::path takes
// them directly. The first element, the program's own name, is skipped.
int wmain(int argc, wchar_t** argv) { return Run(std::vector<stdfs::path>(argv + 1, argv + argc)); }
#else
// The paths are built from the argument bytes as they arrive, and from here on both platforms
// share Run.
int main(int argc, char** argv) { return Run(std::vector<stdfs::path>(argv + 1, argv + argc)); }
#endif
