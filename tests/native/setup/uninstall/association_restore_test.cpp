// Associations given back: only what the install made, while it is still in place.

#include "setup/uninstall/association_restore.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/sim/registry.h"
#include "platform/system/registry.h"
#include "setup/uninstall/uninstall_tables.h"

namespace {

namespace registry = platform::registry;
namespace sim = platform::sim;
using registry::Root;

// Checks that an uninstall gives a file extension back to its earlier type only while the
// extension still has the type the install set. Each case builds a .vwr key in the simulated
// registry, passes a recorded section through the table reader and the restore, and then looks at
// the key, its default value and its neighbours. The registry is shared state, so it is emptied
// around each test and again before each case.
class AssociationRestore : public testing::Test {
 protected:
  void SetUp() override { sim::ClearRegistry(); }
  void TearDown() override { sim::ClearRegistry(); }

  // Takes the body of [RestoreRelate] as KeyN lines, so the reading of the record is tested along
  // with the restore.
  static void Restore(const std::string& relateSection) {
    const auto tables =
        setup::ReadUninstallTables(setup::ScriptBytesReader("[RestoreRelate]\r\n" + relateSection),
                                   "C:\\WINDOWS\\", "C:\\WINDOWS\\SYSTEM\\");
    setup::RestoreAssociations(tables.relates);
  }
};

TEST_F(AssociationRestore, OnlyOurOwnTypeIsGivenBack) {
  struct Case {
    const char* title;
    const char* record;
    std::optional<std::string> before;  // .vwr's default value; nothing: no default value
    bool otherValue;                    // .vwr holds "Content Type" too
    bool subkey;                        // .vwr\ShellNew
    // Kept apart from `after`, because a key may stay without having a default value any more.
    bool keyAfter;
    std::optional<std::string> after;
  };
  // A record line holds the extension, a comma and the earlier type, which may be empty. The type
  // that counts as the install's own is the extension followed by _auto_file.
  const Case cases[] = {
      {"an earlier type is written back", "Key1=vwr,oldtype\r\n", "vwr_auto_file", false, false,
       true, "oldtype"},
      {"the extension's case does not matter", "Key1=VWR,oldtype\r\n", "vwr_auto_file", false,
       false, true, "oldtype"},
      {"no earlier type: the key goes", "Key1=vwr,\r\n", "vwr_auto_file", false, false, false,
       std::nullopt},
      {"no earlier type, another value stays with its key", "Key1=vwr,\r\n", "vwr_auto_file", true,
       false, true, std::nullopt},
      {"no earlier type, a subkey stays with its key", "Key1=vwr,\r\n", "vwr_auto_file", false,
       true, true, std::nullopt},
      {"our own type as the earlier one counts as none", "Key1=vwr,vwr_auto_file\r\n",
       "vwr_auto_file", false, false, false, std::nullopt},
      {"taken by another program since: left", "Key1=vwr,oldtype\r\n", "paint.vwr", false, false,
       true, "paint.vwr"},
      {"taken, no earlier type: left", "Key1=vwr,\r\n", "paint.vwr", false, false, true,
       "paint.vwr"},
      {"no default value at all: left", "Key1=vwr,\r\n", std::nullopt, true, false, true,
       std::nullopt},
      {"the first recorded type decides", "Key1=vwr,first\r\nKey2=vwr,second\r\n", "vwr_auto_file",
       false, false, true, "first"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    sim::ClearRegistry();
    {
      registry::Key key;
      ASSERT_TRUE(registry::Key::Create(Root::kClassesRoot, ".vwr", key).Ok());
      // No value at all is a different state from an empty one, so nothing is written in that
      // case.
      if (c.before) {
        ASSERT_TRUE(key.SetString("", *c.before).Ok());
      }
      if (c.otherValue) {
        ASSERT_TRUE(key.SetString("Content Type", "text/x-vwr").Ok());
      }
    }
    if (c.subkey) {
      registry::Key shellNew;
      ASSERT_TRUE(registry::Key::Create(Root::kClassesRoot, ".vwr\\ShellNew", shellNew).Ok());
    }

    Restore(c.record);

    EXPECT_EQ(registry::KeyExists(Root::kClassesRoot, ".vwr"), c.keyAfter);
    const auto value = sim::ReadRegistryValue(Root::kClassesRoot, ".vwr", "");
    // Put into an optional, so that a missing default value and an empty one do not compare equal.
    EXPECT_EQ(value ? std::optional<std::string>(value->text) : std::nullopt, c.after);
    if (c.otherValue) {
      EXPECT_TRUE(sim::ReadRegistryValue(Root::kClassesRoot, ".vwr", "Content Type"));
    }
    if (c.subkey) {
      EXPECT_TRUE(registry::KeyExists(Root::kClassesRoot, ".vwr\\ShellNew"));
    }
  }
}

TEST_F(AssociationRestore, AMissingKeyIsNotMade) {
  Restore("Key1=vwr,oldtype\r\nKey2=vw2,\r\n");
  EXPECT_TRUE(sim::RegistryKeys(Root::kClassesRoot).empty());
  // Not only is no key left behind: with nothing in the registry, no deletion may even be tried.
  EXPECT_EQ(sim::RegistryDeleteCalls(), 0);
}

}  // namespace
