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
    EXPECT_EQ(data.text, c.text);
    EXPECT_EQ(data.number, c.number);
  }
}

TEST(SetupScriptRegistry, MacrosAreReplacedBeforeTheTypeIsRead) {
  const RegistryData data = ParseRegistryValue(ExpandRunMacros("(Str)(App)", SampleFolders()));
  EXPECT_EQ(data.type, RegistryValueType::kString);
  EXPECT_EQ(data.text, "D:\\Apps\\Viewer\\");
}

}  // namespace
