// Disk sets built from a script and a folder of files on the host: what each disk holds, the
// markers written, the manifest and each disk's checksum list against the files, the same bytes
// from the same inputs, and a failed build that publishes nothing and leaves an output folder as
// it was.

#include "setup/package/disk_build.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "platform/files/lz/szdd.h"
#include "setup/install/script/disk_checksums.h"
#include "setup/install/script/script_reader.h"
#include "setup/install/source_check.h"
#include "tests/native/setup/package/disk_files.h"

namespace {

namespace stdfs = std::filesystem;
using namespace setup::package;
using package_test::DiskFolder;

std::string Read(const stdfs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every file below a folder by its relative path, with its bytes.
std::map<std::string, std::string> Tree(const stdfs::path& root) {
  std::map<std::string, std::string> files;
  if (!stdfs::exists(root)) return files;
  for (const auto& entry : stdfs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file()) {
      files[stdfs::relative(entry.path(), root).generic_string()] = Read(entry.path());
    }
  }
  return files;
}

std::string Pattern(std::size_t size, unsigned seed) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) {
    seed = seed * 1103515245u + 12345u;
    bytes[i] = static_cast<char>(i % 3 == 0 ? (seed >> 16) : 'a' + i % 7);
  }
  return bytes;
}

class DiskBuildTest : public ::testing::Test {
 public:
  void SetUp() override {
    files_.Put("SETUP.EXE", "MZ the setup program");
    files_.Put("README.TXT", "\x83\x81\x83\x8d\x83\x5f\x83\x93\r\n");  // メロダン
    files_.Put("VIEWER.EXE", Pattern(9000, 1));
    files_.Put("DATA.TXT", Pattern(3000, 2));
    files_.Put("Extra.bin", "not named");
    WriteScript(
        "[Readme]\r\nFile=README.TXT\r\n[CopyFile]\r\nFile1=(App)\\VIEWER.EX_\r\n"
        "File2=(App)\\DATA.TXT\r\n");
  }

  void WriteScript(const std::string& script) { files_.Put("SETUP.INI", script); }

  BuildInput Input(std::optional<std::uint64_t> size = std::nullopt) const {
    BuildInput input;
    input.scriptPath = files_.At("SETUP.INI");
    input.filesFolder = files_.Path();
    input.outFolder = Out();
    input.diskSize = size;
    input.unit = 1;
    return input;
  }

  std::string Out() const { return out_.At("set"); }
  std::string Disk(int n) const { return Out() + "/DISK" + std::to_string(n); }

  DiskFolder files_;
  DiskFolder out_;
};

TEST_F(DiskBuildTest, OneDiskHoldsEverythingAndTheManifestMatchesIt) {
  const BuildReport report = BuildDiskSet(Input());
  ASSERT_TRUE(report.ok) << (report.errors.empty() ? "" : report.errors[0]);
  const auto tree = Tree(Out());
  std::vector<std::string> names;
  for (const auto& [name, bytes] : tree) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{
                       "DISK1/DATA.TXT", "DISK1/README.TXT", "DISK1/SETUP.EXE", "DISK1/SETUP.INI",
                       "DISK1/SHA256.SUM", "DISK1/VIEWER.EX_", "MANIFEST.TXT", "SHA256SUMS"}));
  EXPECT_EQ(tree.at("DISK1/SETUP.INI"), Read(files_.At("SETUP.INI")));
  EXPECT_EQ(tree.at("DISK1/DATA.TXT"), Read(files_.At("DATA.TXT")));

  // The compressed file expands to the original and records its last character for AUTO.EXT.
  const std::string& compressed = tree.at("DISK1/VIEWER.EX_");
  platform::lz::SzddHeader header;
  ASSERT_TRUE(platform::lz::ReadHeader(compressed, header));
  EXPECT_EQ(header.missingChar, 'E');
  std::string expanded;
  ASSERT_EQ(platform::lz::Expand(compressed, expanded), platform::lz::ExpandResult::kOk);
  EXPECT_EQ(expanded, Read(files_.At("VIEWER.EXE")));
  EXPECT_LT(compressed.size(), expanded.size());

  // Disk 1's own files first, then the sources in the script's order, then the disk's list;
  // checksums of each.
  ASSERT_EQ(report.files.size(), 6u);
  EXPECT_EQ(report.files[0].name, "SETUP.EXE");
  EXPECT_EQ(report.files[3].name, "VIEWER.EX_");
  EXPECT_EQ(report.files[3].origin, "compressed from VIEWER.EXE");
  EXPECT_EQ(report.files[3].size, compressed.size());
  // SHA-256 of "MZ the setup program", as sha256sum gives it.
  EXPECT_EQ(report.files[0].sha256,
            "0b02b41d73bb5bf408c0070df2e9169e32c3eafcd7b9154ada30a8179a9f0b06");
  EXPECT_NE(tree.at("SHA256SUMS").find(report.files[3].sha256 + "  DISK1/VIEWER.EX_\n"),
            std::string::npos);
  EXPECT_NE(tree.at("MANIFEST.TXT").find("VIEWER.EX_  (compressed from VIEWER.EXE)"),
            std::string::npos);
  EXPECT_EQ(report.files[5].name, "SHA256.SUM");
  EXPECT_EQ(report.files[5].size, tree.at("DISK1/SHA256.SUM").size());
  EXPECT_NE(tree.at("SHA256SUMS").find(report.files[5].sha256 + "  DISK1/SHA256.SUM\n"),
            std::string::npos);
  ASSERT_EQ(report.notes.size(), 1u);
  EXPECT_NE(report.notes[0].find("Extra.bin is on no disk"), std::string::npos);
}

// Only a file of the folder that no disk holds is noted: the folder's SETUP.EXE is on no disk
// when --setup gives another, but disk 1 holds a SETUP.EXE all the same; a VIEWER.EX_ the build
// makes afresh stands for the one left in the folder.
TEST_F(DiskBuildTest, OnlyFilesNoDiskHoldsAreNotedAsLeft) {
  const struct {
    const char* name;
    const char* setupName;   // the setup program given with --setup, in another folder; "": none
    const char* leftBeside;  // a file put into the folder of files; "": none
  } cases[] = {
      {"the folder's own setup program", "", ""},
      {"a setup program of its own name given", "SETUP.EXE", ""},
      {"a setup program of another name given", "KSETUP.EXE", ""},
      {"a compressed file left beside its original", "", "VIEWER.EX_"},
      {"a file named as the setup program given, in the folder", "DATA.BAK", "DATA.BAK"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DiskFolder programs;
    BuildInput input = Input();
    if (*c.setupName != '\0') {
      programs.Put(c.setupName, "MZ another setup program");
      input.setupProgram = programs.At(c.setupName);
    }
    if (*c.leftBeside != '\0') files_.Put(c.leftBeside, "left");
    const BuildReport report = BuildDiskSet(input);
    ASSERT_TRUE(report.ok) << (report.errors.empty() ? "" : report.errors[0]);
    std::vector<std::string> expected = {"Extra.bin"};
    if (std::string(c.leftBeside) == "DATA.BAK") expected.insert(expected.begin(), "DATA.BAK");
    ASSERT_EQ(report.notes.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(report.notes[i].rfind(expected[i] + " is on no disk", 0), 0u) << report.notes[i];
    }
    if (*c.leftBeside != '\0') std::filesystem::remove(files_.At(c.leftBeside));
  }
}

TEST_F(DiskBuildTest, SmallDisksGetTheMarkersTheRunNeeds) {
  // SETUP.EXE, SETUP.INI and the readme take about 120 bytes; VIEWER.EX_ fits beside them, but
  // DATA.TXT does not fit with it.
  const std::uint64_t compressed = Tree([&] {
                                     (void)BuildDiskSet(Input());
                                     return Out();
                                   }())
                                       .at("DISK1/VIEWER.EX_")
                                       .size();
  const BuildReport report = BuildDiskSet(Input(compressed + 1000));
  ASSERT_TRUE(report.ok) << (report.errors.empty() ? "" : report.errors[0]);
  EXPECT_TRUE(stdfs::exists(Disk(1) + "/VIEWER.EX_"));
  EXPECT_TRUE(stdfs::exists(Disk(2) + "/DATA.TXT"));
  EXPECT_FALSE(stdfs::exists(Disk(1) + "/DATA.TXT"));
  const setup::ScriptReader read = setup::ScriptBytesReader(Read(Disk(1) + "/SETUP.INI"));
  EXPECT_EQ(read("CopyFile", "File1"), "(App)\\VIEWER.EX_");
  EXPECT_EQ(read("CopyFile", "File2"), "(Dch)(App)\\DATA.TXT");
  for (const Finding& finding : report.findings) EXPECT_NE(finding.severity, Severity::kError);
}

// What the builder lists on a disk is what SETUP reads back and checks the disk's files by.
TEST_F(DiskBuildTest, EachDiskListsItsOtherFilesForTheInstallersCheck) {
  ASSERT_TRUE(BuildDiskSet(Input(8000)).ok);
  ASSERT_TRUE(stdfs::exists(Disk(2)));
  setup::SourceChecker checker;
  for (int n = 1; stdfs::exists(Disk(n)); ++n) {
    SCOPED_TRACE(Disk(n));
    const setup::DiskChecksumList list =
        setup::ParseDiskChecksums(Read(Disk(n) + "/" + setup::kDiskChecksumsName));
    ASSERT_FALSE(list.Malformed()) << list.problem;
    std::vector<std::string> others;
    for (const auto& entry : stdfs::directory_iterator(Disk(n))) {
      const std::string name = entry.path().filename().string();
      if (name == setup::kDiskChecksumsName) continue;
      others.push_back(setup::DiskChecksumKey(name));
      EXPECT_EQ(checker.Check(entry.path().string()).verdict, setup::SourceVerdict::kMatches)
          << name;
    }
    std::vector<std::string> listed;
    for (const auto& [key, digest] : list.digests) listed.push_back(key);
    std::sort(others.begin(), others.end());
    EXPECT_EQ(listed, others);
  }
  // A disk damaged on its way: the installer's check finds it.
  checker.Forget();
  std::ofstream(Disk(2) + "/DATA.TXT", std::ios::binary | std::ios::app) << "x";
  EXPECT_EQ(checker.Check(Disk(2) + "/DATA.TXT").verdict, setup::SourceVerdict::kDamaged);
}

TEST_F(DiskBuildTest, TheListCountsInADisksCapacity) {
  ASSERT_TRUE(BuildDiskSet(Input()).ok);
  std::uint64_t files = 0;
  for (const auto& [name, bytes] : Tree(Disk(1))) files += bytes.size();
  const std::uint64_t list = Read(Disk(1) + "/SHA256.SUM").size();
  // Everything but the list fits on one disk of this size; with the list it does not.
  const std::uint64_t capacity = files - 1;
  ASSERT_GT(capacity, files - list);
  const BuildReport report = BuildDiskSet(Input(capacity));
  ASSERT_TRUE(report.ok) << (report.errors.empty() ? "" : report.errors[0]);
  EXPECT_TRUE(stdfs::exists(Disk(2)));
  for (int n = 1; stdfs::exists(Disk(n)); ++n) {
    std::uint64_t used = 0;
    for (const auto& [name, bytes] : Tree(Disk(n))) used += bytes.size();
    EXPECT_LE(used, capacity) << Disk(n);
  }
}

TEST_F(DiskBuildTest, TheSameInputsGiveTheSameBytesAndARebuildReplacesTheSet) {
  ASSERT_TRUE(BuildDiskSet(Input(20000)).ok);
  const auto first = Tree(Out());
  // A set with more disks first: the rebuild must not keep its DISK2.
  ASSERT_TRUE(BuildDiskSet(Input(8000)).ok);
  ASSERT_TRUE(stdfs::exists(Disk(2)));
  ASSERT_TRUE(BuildDiskSet(Input(20000)).ok);
  EXPECT_EQ(Tree(Out()), first);
  EXPECT_FALSE(stdfs::exists(Out() + ".partial"));
}

struct Refusal {
  const char* name;
  std::function<void(DiskBuildTest&, BuildInput&)> arrange;
  const char* words;
};

class DiskBuildRefusal : public DiskBuildTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(DiskBuildRefusal, PublishesNothingAndSaysWhy) {
  // An earlier set in the output folder stays as it was.
  ASSERT_TRUE(BuildDiskSet(Input()).ok);
  const auto before = Tree(Out());
  BuildInput input = Input();
  GetParam().arrange(*this, input);
  const BuildReport report = BuildDiskSet(input);
  EXPECT_FALSE(report.ok);
  std::string errors;
  for (const std::string& error : report.errors) errors += error + "\n";
  EXPECT_NE(errors.find(GetParam().words), std::string::npos) << errors;
  EXPECT_EQ(Tree(input.outFolder == Out() ? Out() : input.outFolder),
            input.outFolder == Out() ? before : Tree(input.outFolder));
  EXPECT_FALSE(stdfs::exists(input.outFolder + ".partial"));
}

// Test names tell the case; the values need no printing.
void PrintTo(const Refusal& c, std::ostream* out) { *out << c.name; }

const Refusal kRefusals[] = {
    {"missing source",
     [](DiskBuildTest& t, BuildInput&) { stdfs::remove(t.files_.At("DATA.TXT")); },
     "File2: DATA.TXT is not in"},
    {"missing original of a compressed source",
     [](DiskBuildTest& t, BuildInput&) { stdfs::remove(t.files_.At("VIEWER.EXE")); },
     "neither it nor a file to compress into it (VIEWER.EX?)"},
    {"two candidates for the original",
     [](DiskBuildTest& t, BuildInput&) { t.files_.Put("viewer.exx", "other"); },
     "several files could be its original"},
    {"one source name for two files",
     [](DiskBuildTest& t, BuildInput&) {
       t.files_.Put("OTHER.EXE", "other");
       t.WriteScript(
           "[CopyFile]\r\nFile1=(App)\\VIEWER.EX_\r\nFile2=(App)\\SUB\\VIEWER.EX_|OTHER.EXE\r\n");
     },
     "VIEWER.EX_ would have to be made from"},
    {"a disk smaller than one file",
     [](DiskBuildTest&, BuildInput& input) { input.diskSize = 2000; },
     "bytes, more than the 2000 bytes a disk holds"},
    {"a source named as the disk's list",
     [](DiskBuildTest& t, BuildInput&) {
       t.files_.Put("SHA256.SUM", "mine");
       t.WriteScript("[CopyFile]\r\nFile1=(App)\\DATA.TXT\r\nFile2=(App)\\sha256.sum\r\n");
     },
     "sha256.sum on a disk is the disk's checksum list"},
    {"no setup program",
     [](DiskBuildTest& t, BuildInput&) { stdfs::remove(t.files_.At("SETUP.EXE")); },
     "the setup program"},
    {"an unreadable source",
     [](DiskBuildTest& t, BuildInput&) {
       stdfs::remove(t.files_.At("DATA.TXT"));
       stdfs::create_symlink(t.files_.At("nowhere"), t.files_.At("DATA.TXT"));
     },
     "DATA.TXT cannot be read"},
    {"a script the check refuses",
     [](DiskBuildTest& t, BuildInput&) {
       t.WriteScript("[CopyFile]\r\nFile1=(App)\\VIEWER.EX_\r\nFile2=(App)\\DATA.TXT,/R\r\n");
     },
     "the check of the disks found"},
    {"a source that changes while the disks are written",
     [](DiskBuildTest& t, BuildInput& input) {
       input.onStep = [&t](const std::string& step) {
         if (step == "writing DISK1") t.files_.Put("VIEWER.EXE", "new contents");
       };
     },
     "VIEWER.EXE changed while it was being read"},
    {"an output folder holding other things",
     [](DiskBuildTest& t, BuildInput& input) {
       input.outFolder = t.out_.At("mine");
       stdfs::create_directory(input.outFolder);
       std::ofstream(input.outFolder + "/keep.txt") << "keep";
     },
     "holds other things than a disk set"},
};

INSTANTIATE_TEST_SUITE_P(Cases, DiskBuildRefusal, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) {
                           std::string name;
                           for (const char c : std::string(info.param.name)) {
                             name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           }
                           return name;
                         });

}  // namespace
