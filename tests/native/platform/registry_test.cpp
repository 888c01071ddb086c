// The simulated registry refuses what the platform would cut short, as the Win32 back end does:
// a path that names the root (or becomes one when cut at a null character), and names and
// strings with a null character in them.

#include "platform/system/registry.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/sim/registry.h"

namespace {

namespace registry = platform::registry;
namespace error = platform::error;
using registry::Root;

class SimRegistry : public testing::Test {
 protected:
  void SetUp() override { platform::sim::ClearRegistry(); }
  void TearDown() override { platform::sim::ClearRegistry(); }
};

TEST_F(SimRegistry, PathsThatNameTheRootOrCutShortAreRefusedAndDeleteNothing) {
  registry::Key sentinel;
  ASSERT_EQ(registry::Key::Create(Root::kCurrentUser, "Software\\Kept", sentinel), error::kSuccess);
  const std::string paths[] = {"",
                               "\\",
                               "\\Software",
                               "Software\\",
                               "Software\\\\Kept",
                               std::string(1, '\0'),
                               std::string("\0Software", 9),
                               std::string("Software\0Kept", 13)};
  for (const std::string& path : paths) {
    SCOPED_TRACE(testing::PrintToString(path));
    EXPECT_EQ(registry::DeleteTree(Root::kCurrentUser, path), error::kInvalidParameter);
    registry::Key key;
    EXPECT_EQ(registry::Key::Create(Root::kCurrentUser, path, key), error::kInvalidParameter);
    EXPECT_EQ(registry::Key::Open(Root::kCurrentUser, path, key), error::kInvalidParameter);
    EXPECT_FALSE(key.IsOpen());
  }
  EXPECT_TRUE(registry::KeyExists(Root::kCurrentUser, "Software\\Kept"));
  EXPECT_EQ(platform::sim::RegistryKeys(Root::kCurrentUser).size(), 2u);
}

TEST_F(SimRegistry, NamesAndTextsWithANullCharacterAreRefusedNotCut) {
  registry::Key key;
  ASSERT_EQ(registry::Key::Create(Root::kCurrentUser, "Software\\Values", key), error::kSuccess);
  const std::string cutName("Name\0Rest", 9);
  const std::string cutText("kept\0lost", 9);
  EXPECT_EQ(key.SetString(cutName, "x"), error::kInvalidParameter);
  EXPECT_EQ(key.SetDword(cutName, 1), error::kInvalidParameter);
  EXPECT_EQ(key.SetString("Text", cutText), error::kInvalidParameter);
  EXPECT_EQ(key.SetExpandString("Text", cutText), error::kInvalidParameter);
  EXPECT_TRUE(key.IsEmpty());

  ASSERT_EQ(key.SetString("Name", "stays"), error::kSuccess);
  EXPECT_EQ(key.DeleteValue(cutName), error::kInvalidParameter);
  EXPECT_EQ(key.ReadString("Name"), "stays");
}

}  // namespace
