// The product banner from a program file's version text.

#include "setup/shell/version_banner.h"

#include <gtest/gtest.h>

#include "platform/sim/machine.h"

namespace {

// Checks how a dotted version turns into the product banner and that a file without version
// information has none. The first part stands before the point, the second and third are joined
// after it and the rest is the build, so 1.7.0.1695 gives 1.70 and build 1695; with fewer parts
// the last one is the build.
TEST(VersionBanner, ComponentsAreJoinedAsTheBannerWritesThem) {
  const struct {
    const char* version;
    const char* banner;
  } cases[] = {
      {"1.7.0.1695", "Kaede Installer Version1.70(Build:1695)"},
      {"2.0.1.5", "Kaede Installer Version2.01(Build:5)"},
      {"1695", "Kaede Installer Version.(Build:1695)"},
      {"", "Kaede Installer Version.(Build:)"},
      {"3.1", "Kaede Installer Version3.(Build:1)"},
      {"1.2.3.4.5", "Kaede Installer Version1.23(Build:4.5)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    EXPECT_EQ(setup::VersionBannerText(c.version), c.banner);
  }
}

TEST(VersionBanner, AFileWithoutVersionInformationHasNone) {
  platform::sim::SetFileVersion("A:\\SETUP.EXE", "1.0.0.1");
  platform::sim::SetFileVersion("A:\\PLAIN.EXE", std::nullopt);
  // Set in capitals and asked for in small letters: the case of the path must not matter.
  EXPECT_EQ(setup::VersionBannerOf("a:\\setup.exe"), "Kaede Installer Version1.00(Build:1)");
  EXPECT_EQ(setup::VersionBannerOf("A:\\PLAIN.EXE"), std::nullopt);
  // The simulation keeps these versions beyond the test unless told to forget them.
  platform::sim::ForgetFileVersions();
}

}  // namespace
