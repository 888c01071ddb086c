// [Registry] keys and typed values.

#include "setup/install/script/registry_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "setup/install/script/run_macros.h"
#include "tests/native/setup/install/script/script_values.h"

namespace {

using namespace setup;
using script_test::AllTicked;
using script_test::SampleFolders;
using script_test::ScriptValues;

// A key has a tag when it opens with "(" or its seventh character is ")"; either is enough. The
// tag is then cut off even if it names no root, and the key falls to the current user. Matching a
// root is case-sensitive, so "(local)" does not reach the local machine. From the rest, one
// backslash goes at each end and no more.
TEST(SetupScriptRegistry, KeysHaveARootTagOfSevenCharactersOrTheCurrentUser) {
  const struct {
    const char* key;
    RegistryRoot root;
    const char* path;
  } cases[] = {
      {"(Local)SOFTWARE\\Vendor\\Viewer", RegistryRoot::kLocalMachine, "SOFTWARE\\Vendor\\Viewer"},
      {"(Local)\\SOFTWARE\\Vendor\\", RegistryRoot::kLocalMachine, "SOFTWARE\\Vendor"},
      {"(Class)vwrAutoFile", RegistryRoot::kClassesRoot, "vwrAutoFile"},
      {"(Users).DEFAULT\\X", RegistryRoot::kUsers, ".DEFAULT\\X"},
      {"(Cuser)SOFTWARE", RegistryRoot::kCurrentUser, "SOFTWARE"},
      {"SOFTWARE\\Vendor", RegistryRoot::kCurrentUser, "SOFTWARE\\Vendor"},
      {"(Xyz12)SOFTWARE\\Vendor", RegistryRoot::kCurrentUser, "SOFTWARE\\Vendor"},
      {"(local)SOFTWARE", RegistryRoot::kCurrentUser, "SOFTWARE"},       // tag of that shape
      {"ABCDEF)SOFTWARE", RegistryRoot::kCurrentUser, "SOFTWARE"},       // the seventh is ")"
      {"\\\\SOFTWARE\\\\", RegistryRoot::kCurrentUser, "\\SOFTWARE\\"},  // one at each end
      {"(Local)", RegistryRoot::kLocalMachine, ""},
      {"(ab", RegistryRoot::kCurrentUser, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    const RegistryKeyPath key = ParseRegistryKey(c.key);
    EXPECT_EQ(key.root, c.root);
    EXPECT_EQ(key.path, c.path);
  }
}

// The seven are counted in Shift-JIS bytes: "(", five half-width katakana and ")" make exactly
// seven, though the katakana alone take fifteen bytes in UTF-8. In "(ソフト)X" the bracket and three
// two-byte characters use up the seven, so the ")" is left in the path.
TEST(SetupScriptRegistry, RootTagsAreSevenBytesOfTheScriptsShiftJis) {
  const struct {
    const char* key;
    RegistryRoot root;
    const char* path;
  } cases[] = {
      // Half-width katakana are one byte each in Shift-JIS, other Japanese characters two.
      {"(ｱｲｳｴｵ)SOFTWARE", RegistryRoot::kCurrentUser, "SOFTWARE"},
      {"ｱｲｳｴｵｶ)SOFTWARE", RegistryRoot::kCurrentUser, "SOFTWARE"},  // the seventh byte is ")"
      {"(ソフト)X", RegistryRoot::kCurrentUser, ")X"},
      {"(Loca表X", RegistryRoot::kCurrentUser, "X"},
      {"(Local表X", RegistryRoot::kCurrentUser, "表X"},  // 表 would be cut in two: it stays whole
      {"(Local)ｿﾌﾄ\\", RegistryRoot::kLocalMachine, "ｿﾌﾄ"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    const RegistryKeyPath key = ParseRegistryKey(c.key);
    EXPECT_EQ(key.root, c.root);
    EXPECT_EQ(key.path, c.path);
  }
}

// The same key is read by two rules. ParseRegistryKey cuts off whatever has the shape of a tag and
// trims backslashes; ParseRecordedRegistryKey cuts off only the four known tags and keeps the rest
// untouched. A change to one must not leak into the other, or the uninstall run would read a
// different path from the same record.
TEST(SetupScriptRegistry, TheRecordsKeysAreReadMoreStrictlyAndARootIsNeverAKeyToDelete) {
  using Root = RegistryRoot;
  const struct {
    const char* key;
    Root root;             // both rules
    const char* path;      // as the install run reads the key
    const char* recorded;  // the path as the uninstall run reads it
    Root recordedRoot;
    bool rootOnly;  // by the install run's rule
    bool recordedRootOnly;
  } cases[] = {
      {"(Local)SOFTWARE\\V", Root::kLocalMachine, "SOFTWARE\\V", "SOFTWARE\\V", Root::kLocalMachine,
       false, false},
      {"(Local)\\SOFTWARE\\V\\", Root::kLocalMachine, "SOFTWARE\\V", "\\SOFTWARE\\V\\",
       Root::kLocalMachine, false, false},
      {"(Class).vwr", Root::kClassesRoot, ".vwr", ".vwr", Root::kClassesRoot, false, false},
      {"SOFTWARE\\V", Root::kCurrentUser, "SOFTWARE\\V", "SOFTWARE\\V", Root::kCurrentUser, false,
       false},
      // Only the four tags name a root for the uninstall run; any other key is a path, whole.
      {"(Xyz12)SOFTWARE", Root::kCurrentUser, "SOFTWARE", "(Xyz12)SOFTWARE", Root::kCurrentUser,
       false, false},
      {"(local)SOFTWARE", Root::kCurrentUser, "SOFTWARE", "(local)SOFTWARE", Root::kCurrentUser,
       false, false},
      {"(Xyz12)", Root::kCurrentUser, "", "(Xyz12)", Root::kCurrentUser, true, false},
      // Keys that name only a root.
      {"(Local)", Root::kLocalMachine, "", "", Root::kLocalMachine, true, true},
      {"(Class)\\", Root::kClassesRoot, "", "\\", Root::kClassesRoot, true, true},
      {"(Users)\\\\\\", Root::kUsers, "\\", "\\\\\\", Root::kUsers, true, true},
      {"\\", Root::kCurrentUser, "", "\\", Root::kCurrentUser, true, true},
      {"", Root::kCurrentUser, "", "", Root::kCurrentUser, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    const RegistryKeyPath key = ParseRegistryKey(c.key);
    EXPECT_EQ(key.root, c.root);
    EXPECT_EQ(key.path, c.path);
    // A path of backslashes alone still names only a root. "(Users)" with three of them keeps one
    // after trimming, so testing for an empty path would miss it.
    EXPECT_EQ(key.NamesRootOnly(), c.rootOnly);
    const RegistryKeyPath recorded = ParseRecordedRegistryKey(c.key);
    EXPECT_EQ(recorded.root, c.recordedRoot);
    EXPECT_EQ(recorded.path, c.recorded);
    // The rules part at "(Xyz12)": the install run drops it as a tag and is left with the bare
    // root, while here it is itself the name of a key.
    EXPECT_EQ(recorded.NamesRootOnly(), c.recordedRootOnly);
  }
}

// Finding a tag and knowing its root are separate steps: RootTagOf goes by shape alone, and
// NamedRoot then gives a root for the four exact spellings only. "(ab" is shorter than seven
// characters and is returned whole.
TEST(SetupScriptRegistry, RootTagsAndTheRootsTheyName) {
  const struct {
    const char* key;
    const char* tag;  // null: none
    bool namesRoot;
  } cases[] = {
      {"(Cuser)X", "(Cuser)", true},  {"(Class)X", "(Class)", true},
      {"(Local)X", "(Local)", true},  {"(Users)X", "(Users)", true},
      {"(Xyz12)X", "(Xyz12)", false}, {"(LOCAL)X", "(LOCAL)", false},
      {"ABCDEF)X", "ABCDEF)", false}, {"(ab", "(ab", false},
      {"SOFTWARE", nullptr, false},   {"", nullptr, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    const std::optional<std::string_view> tag = RootTagOf(c.key);
    // This has to stop the test on a mismatch, since the comparison below would otherwise read a
    // null expected tag.
    ASSERT_EQ(tag.has_value(), c.tag != nullptr);
    if (tag) {
      EXPECT_EQ(*tag, c.tag);
      EXPECT_EQ(NamedRoot(*tag).has_value(), c.namesRoot);
    }
  }
}

// An unknown or differently cased tag is no tag, so "(str)x" stays whole as a string, unlike a
// root tag, which is cut off by its shape. "(Dwd)" and "(Int)" both give a number: a leading "$"
// marks hexadecimal, so "$10" is 16, and text that is no number gives 0 rather than an error.
TEST(SetupScriptRegistry, ValuesHaveATypeTagOfFiveCharacters) {
  using Type = RegistryValueType;
  const struct {
    const char* value;
    Type type;
    const char* text;
    std::int32_t number;
  } cases[] = {
      {"(Str)C:\\P\\VIEWER.EXE", Type::kString, "C:\\P\\VIEWER.EXE", 0},
      {"(Exp)%WINDIR%\\X", Type::kExpandString, "%WINDIR%\\X", 0},
      {"(Dwd)1", Type::kNumber, "1", 1},
      {"(Dwd)$10", Type::kNumber, "$10", 16},
      {"(Int)-1", Type::kNumber, "-1", -1},
      {"(Int)abc", Type::kNumber, "abc", 0},
      {"(Dwd)", Type::kNumber, "", 0},
      {"(Bin)0102", Type::kBinary, "0102", 0},
      {"C:\\DATA", Type::kString, "C:\\DATA", 0},
      {"(str)x", Type::kString, "(str)x", 0},  // no tag: the whole value
      {"(Str)", Type::kString, "", 0},
      {"", Type::kString, "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    const RegistryData data = ParseRegistryValue(c.value);
    EXPECT_EQ(data.type, c.type);
    // The text after the tag is kept for numbers too, so "abc" can still be told from a real 0.
    EXPECT_EQ(data.text, c.text);
    EXPECT_EQ(data.number, c.number);
  }
}

TEST(SetupScriptRegistry, MacrosAreReplacedBeforeTheTypeIsRead) {
  // Replacing comes first and gives "(Str)D:\Apps\Viewer\", from which the parser takes the type
  // tag. The folder macro brings its own trailing backslash into the value.
  const RegistryData data = ParseRegistryValue(ExpandRunMacros("(Str)(App)", SampleFolders()));
  EXPECT_EQ(data.type, RegistryValueType::kString);
  EXPECT_EQ(data.text, "D:\\Apps\\Viewer\\");
}

}  // namespace
