// Program files read for their exports without loading them: 32- and 64-bit libraries, files
// that are no program, and damaged headers that point outside the file.

#include "setup/package/pe_exports.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/native/setup/package/disk_files.h"

namespace {

using namespace setup::package;
using package_test::MakePe;
using package_test::PeLayout;
using package_test::PutU32;

// MakePe builds each image in memory. Both header layouts must give back the same three names, and
// only wide may tell the two apart.
TEST(PeExports, LibrariesOfBothWidthsListTheirNames) {
  for (const bool wide : {false, true}) {
    SCOPED_TRACE(wide ? "PE32+" : "PE32");
    const PeExports exports = ReadPeExports(
        MakePe({"DllCanUnloadNow", "DllRegisterServer", "DllUnregisterServer"}, wide));
    EXPECT_EQ(exports.status, PeStatus::kOk);
    EXPECT_TRUE(exports.library);
    EXPECT_EQ(exports.wide, wide);
    EXPECT_TRUE(Exports(exports, "DllRegisterServer"));
    EXPECT_FALSE(Exports(exports, "dllregisterserver"));  // the loader's names are exact
    EXPECT_EQ(exports.names.size(), 3u);
  }
  // A program without exports is still a sound file: the status stays kOk with an empty name list,
  // and only the library flag marks it as no DLL.
  const PeExports program = ReadPeExports(MakePe({}, false, false));
  EXPECT_EQ(program.status, PeStatus::kOk);
  EXPECT_FALSE(program.library);
  EXPECT_TRUE(program.names.empty());
}

// kNotPe is for input where no PE signature can be reached; kDamaged is for a file whose signature
// is found but whose later headers or tables do not hold together.
TEST(PeExports, FilesThatAreNoProgramAreToldFromDamagedOnes) {
  EXPECT_EQ(ReadPeExports("").status, PeStatus::kNotPe);
  EXPECT_EQ(
      ReadPeExports("plain text that is long enough to hold a DOS header, or nearly so..").status,
      PeStatus::kNotPe);
  std::string noSignature = MakePe({"DllRegisterServer"});
  noSignature[PeLayout::kPeAt] = 'N';
  EXPECT_EQ(ReadPeExports(noSignature).status, PeStatus::kNotPe);
  std::string farHeader = MakePe({"DllRegisterServer"});
  PutU32(farHeader, 0x3C, 0xFFFFFFF0u);  // the signature's offset past the end
  EXPECT_EQ(ReadPeExports(farHeader).status, PeStatus::kNotPe);

  struct Case {
    const char* what;
    std::size_t at;
    std::uint32_t value;
  };
  // In PE32 the optional header takes 224 bytes, 96 of them before the data directories, and the
  // section table follows it.
  const std::size_t sectionTable = PeLayout::kOptional + 224;
  const std::size_t exportDirectory = PeLayout::kSectionFile;
  // The number of names stands at +24 in the export directory. 0x40000000 names of 4 bytes each
  // need 2^32 bytes, a product that wraps to 0 in 32 bits.
  const Case cases[] = {
      {"unknown optional header", PeLayout::kOptional, 0x999},
      {"section data past the end", sectionTable + 20, 0x7FFFFFF0u},
      {"export table outside every section", PeLayout::kOptional + 96, 0x900000},
      {"name table outside the file", exportDirectory + 32, 0x00F00000},
      {"more names than the file holds", exportDirectory + 24, 0x40000000},
      {"a name's address outside the file", exportDirectory + 40, 0x7FFFFFFFu},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh image for each case keeps the damage to one overwritten 32-bit value.
    std::string image = MakePe({"DllRegisterServer"});
    PutU32(image, c.at, c.value);
    const PeExports exports = ReadPeExports(image);
    EXPECT_EQ(exports.status, PeStatus::kDamaged);
    EXPECT_FALSE(exports.problem.empty());
    EXPECT_FALSE(Exports(exports, "DllRegisterServer"));
  }

  // A file cut anywhere never reads beyond its end.
  const std::string whole = MakePe({"DllRegisterServer"}, true);
  // The lengths run 0, 7, 14 and on, and the longest lacks one to seven bytes. The status is left
  // open; only finding the name would be wrong.
  for (std::size_t size = 0; size < whole.size(); size += 7) {
    const PeExports exports = ReadPeExports(whole.substr(0, size));
    EXPECT_FALSE(Exports(exports, "DllRegisterServer")) << size;
  }
}

TEST(PeExports, ANameWithoutItsEndingZeroIsDamage) {
  std::string image = MakePe({"DllRegisterServer"});
  const std::size_t name = image.find("DllRegisterServer");
  for (std::size_t i = name; i < image.size(); ++i) image[i] = 'x';  // no zero to its end
  EXPECT_EQ(ReadPeExports(image).status, PeStatus::kDamaged);
}

}  // namespace
