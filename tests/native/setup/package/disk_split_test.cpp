// Spreading a script's files over disks: by the author's markers, or filling each disk in turn
// with the markers counted into the script's own size on disk 1.

#include "setup/package/disk_split.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace setup::package;

struct SplitCase {
  const char* name;
  std::vector<DiskItem> firstDisk;  // the script is the second
  std::vector<SplitEntry> entries;
  std::optional<std::uint64_t> capacity;
  std::uint64_t unit;
  bool ok;
  std::vector<std::size_t> diskOf;
  std::vector<int> markersAdded;
  std::vector<std::uint64_t> used;
  const char* errorWords;
};

// Test names tell the case; the values need no printing.
void PrintTo(const SplitCase& c, std::ostream* out) { *out << c.name; }

SplitEntry Entry(int number, const char* name, std::uint64_t size, bool marked = false) {
  return SplitEntry{number, DiskItem{name, size}, marked};
}

const std::vector<DiskItem> kFirst = {{"SETUP.EXE", 600}, {"SETUP.INI", 100}};

const SplitCase kCases[] = {
    {"no size, no markers: one disk",
     kFirst,
     {Entry(1, "A", 5000), Entry(2, "B", 7000)},
     std::nullopt,
     1,
     true,
     {0, 0},
     {},
     {12700},
     ""},
    {"the author's markers decide",
     kFirst,
     {Entry(1, "A", 200), Entry(2, "B", 300, true), Entry(3, "C", 400), Entry(4, "D", 50, true)},
     1000,
     1,
     true,
     {0, 1, 1, 2},
     {},
     {900, 700, 50},
     ""},
    {"an author's disk that is too full",
     kFirst,
     {Entry(1, "A", 200), Entry(2, "B", 800, true), Entry(3, "C", 400)},
     1000,
     1,
     false,
     {},
     {},
     {},
     "disk 2"},
    {"filling: a new disk where the next file no longer fits",
     kFirst,
     {Entry(1, "A", 250), Entry(2, "B", 100), Entry(3, "C", 300)},
     1000,
     1,
     true,
     {0, 1, 1},
     {2},
     {955, 400},
     ""},
    // With no marker File1 fits (998 bytes); the marker that File3 needs lengthens the script by
    // five bytes, and then File1 no longer fits on disk 1 either.
    {"a marker pushes a file to the next disk",
     {{"SETUP.EXE", 600}, {"SETUP.INI", 100}},
     {Entry(1, "A", 298), Entry(3, "B", 500)},
     1000,
     1,
     true,
     {1, 1},
     {1},
     {705, 798},
     ""},
    {"a file larger than a disk",
     kFirst,
     {Entry(1, "A", 100), Entry(7, "HUGE.DA_", 1001)},
     1000,
     1,
     false,
     {},
     {},
     {},
     "File7 (HUGE.DA_) takes 1001 bytes"},
    {"disk 1's own files do not fit",
     {{"SETUP.EXE", 990}, {"SETUP.INI", 20}},
     {Entry(1, "A", 1)},
     1000,
     1,
     false,
     {},
     {},
     {},
     "disk 1's own files"},
    {"whole units: 1 byte takes 512, an empty file none",
     {{"SETUP.EXE", 513}, {"SETUP.INI", 1}},
     {Entry(1, "A", 0), Entry(2, "B", 1), Entry(3, "C", 1)},
     2048,
     512,
     true,
     {0, 0, 1},
     {3},
     {2048, 512},
     ""},
    {"a name once per disk, again on a later one",
     kFirst,
     {Entry(1, "A", 200), Entry(2, "a", 200), Entry(3, "B", 250), Entry(4, "A", 200)},
     1000,
     1,
     true,
     {0, 0, 1, 1},
     {3},
     {905, 450},
     ""},
};

class SplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitTest, PlacesEachEntryOrSaysWhyNot) {
  const SplitCase& c = GetParam();
  SplitRequest request;
  request.firstDisk = c.firstDisk;
  request.scriptIndex = 1;
  request.entries = c.entries;
  request.capacity = c.capacity;
  request.unit = c.unit;
  const SplitResult result = SplitOverDisks(request);
  ASSERT_EQ(result.ok, c.ok) << result.error;
  if (!c.ok) {
    EXPECT_NE(result.error.find(c.errorWords), std::string::npos) << result.error;
    return;
  }
  EXPECT_EQ(result.diskOf, c.diskOf);
  EXPECT_EQ(result.markersAdded, c.markersAdded);
  EXPECT_EQ(result.used, c.used);
}

INSTANTIATE_TEST_SUITE_P(Cases, SplitTest, ::testing::ValuesIn(kCases), [](const auto& info) {
  std::string name;
  for (const char c : std::string(info.param.name)) {
    name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  }
  return name;
});

// Each disk carries a list of its files, a line per file: the lines count in its capacity, in
// whole units like any file, and only once per name.
TEST(SplitWithLists, EachDisksListCountsInItsCapacity) {
  SplitRequest request;
  request.firstDisk = kFirst;  // 700 bytes, and their lines 2 × 10
  request.scriptIndex = 1;
  request.capacity = 1000;
  request.unit = 1;
  request.listLineBytes = [](std::string_view) { return std::uint64_t{10}; };
  // Disk 1 takes 935 bytes with the marker that B needs in the script; without its line B would
  // fit beside them (1000 bytes), with it disk 1 would take 1010.
  request.entries = {Entry(1, "A", 200), Entry(2, "a", 200), Entry(3, "B", 65)};
  SplitResult result = SplitOverDisks(request);
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.diskOf, (std::vector<std::size_t>{0, 0, 1}));
  EXPECT_EQ(result.used, (std::vector<std::uint64_t>{935, 75}));

  // In units of 512 the list takes whole units: a line costs one more only when the list grows
  // past its last unit.
  request.firstDisk = {{"SETUP.EXE", 1}, {"SETUP.INI", 1}};
  request.unit = 512;
  request.capacity = 3072;
  request.listLineBytes = [](std::string_view) { return std::uint64_t{200}; };
  request.entries = {Entry(1, "A", 1), Entry(2, "B", 1), Entry(3, "C", 1)};
  result = SplitOverDisks(request);
  ASSERT_TRUE(result.ok) << result.error;
  // Disk 1: 1024 for SETUP.EXE and SETUP.INI and 512 for their lines; A 512 and its line
  // another unit (600 bytes of list); B 512 alone (800); C would be 512 more than the disk holds.
  EXPECT_EQ(result.diskOf, (std::vector<std::size_t>{0, 0, 1}));
  EXPECT_EQ(result.used, (std::vector<std::uint64_t>{3072, 1024}));

  // A file that fits a disk alone but not with its line.
  request.firstDisk = kFirst;
  request.unit = 1;
  request.capacity = 1000;
  request.listLineBytes = [](std::string_view) { return std::uint64_t{10}; };
  request.entries = {Entry(4, "BIG", 995)};
  result = SplitOverDisks(request);
  ASSERT_FALSE(result.ok);
  EXPECT_NE(result.error.find("File4 (BIG) takes 1005 bytes"), std::string::npos) << result.error;
}

TEST(AllocatedSize, RoundsUpToWholeUnits) {
  EXPECT_EQ(AllocatedSize(0, 512), 0u);
  EXPECT_EQ(AllocatedSize(1, 512), 512u);
  EXPECT_EQ(AllocatedSize(512, 512), 512u);
  EXPECT_EQ(AllocatedSize(513, 512), 1024u);
  EXPECT_EQ(AllocatedSize(513, 1), 513u);
}

}  // namespace
