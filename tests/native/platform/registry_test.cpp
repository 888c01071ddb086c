// The simulated registry refuses what the platform would cut short, as the Win32 back end does:
// a path that names the root (or becomes one when cut at a null character), and names and
// strings with a null character in them. It lists a key's subkeys as the platform does: one
// level, by the names they were made with.

#include "platform/system/registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// Only the level right below is listed, each name as it was made; another root and a key whose
// name merely begins the same are not below it.
TEST_F(SimRegistry, SubkeysAreTheKeysOneLevelDownByTheNamesTheyWereMadeWith) {
  const char* made[] = {"Software\\List\\Viewer", "SOFTWARE\\LIST\\editor\\Settings",
                        "Software\\List\\Empty", "Software\\ListMore\\Other", "Software\\List2"};
  for (const char* path : made) {
    registry::Key key;
    ASSERT_EQ(registry::Key::Create(Root::kCurrentUser, path, key), error::kSuccess) << path;
  }
  registry::Key elsewhere;
  ASSERT_EQ(registry::Key::Create(Root::kLocalMachine, "Software\\List\\Machine", elsewhere),
            error::kSuccess);

  registry::Key list;
  ASSERT_EQ(registry::Key::Open(Root::kCurrentUser, "software\\list", list), error::kSuccess);
  std::vector<std::string> names{"stale"};
  ASSERT_EQ(list.SubkeyNames(names), error::kSuccess);
  EXPECT_EQ(names, (std::vector<std::string>{"editor", "Empty", "Viewer"}));

  registry::Key empty;
  ASSERT_EQ(registry::Key::Open(Root::kCurrentUser, "Software\\List\\Empty", empty),
            error::kSuccess);
  ASSERT_EQ(empty.SubkeyNames(names), error::kSuccess);
  EXPECT_TRUE(names.empty());

  // A key deleted under the open one lists nothing, and says why.
  ASSERT_EQ(registry::DeleteTree(Root::kCurrentUser, "Software\\List"), error::kSuccess);
  names = {"stale"};
  EXPECT_EQ(list.SubkeyNames(names), error::kKeyDeleted);
  EXPECT_TRUE(names.empty());
  registry::Key closed;
  EXPECT_EQ(closed.SubkeyNames(names), error::kInvalidParameter);
}

}  // namespace
