// [ShortCut] names: place, link name and working folder.

#include "setup/install/script/shortcut_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/text.h"
#include "tests/native/setup/install/script/script_values.h"

namespace {

using namespace setup;
using script_test::AllTicked;
using script_test::SampleFolders;
using script_test::ScriptValues;

TEST(SetupScriptShortcuts, NamesGiveAPlaceALinkNameAndAWorkingFolder) {
  using Place = ShortcutPlace;
  const struct {
    const char* target;
    const char* name;
    Place place;
    const char* linkName;
    const char* workingFolder;
  } cases[] = {
      {"(App)VIEWER.EXE", "(Dsk)Viewer", Place::kDesktop, "Viewer", ""},
      {"(App)VIEWER.EXE", "(Sta)Viewer\\Viewer", Place::kPrograms, "Viewer\\Viewer", ""},
      {"(App)VIEWER.EXE", "(Sup)Viewer,(App)", Place::kStartUp, "Viewer", "D:\\Apps\\Viewer\\"},
      {"(App)VIEWER.EXE", "(Sen)Viewer", Place::kSendTo, "Viewer", ""},
      {"(App)VIEWER.EXE", "Viewer", Place::kPrograms, "Viewer", ""},
      {"(App)VIEWER.EXE", "(dsk)Viewer", Place::kPrograms, "Viewer", ""},
      {"(App)VIEWER.EXE", "(Xyz)Viewer", Place::kPrograms, "Viewer", ""},
      {"(App)VIEWER.EXE", "Abcd)Viewer", Place::kPrograms, "Viewer", ""},
      {"(App)VIEWER.EXE", "(Sta)(Dsk)Viewer", Place::kPrograms, "(Dsk)Viewer", ""},
      {"(App)VIEWER.EXE", "(Sta)A,(App)B,C", Place::kPrograms, "A", "D:\\Apps\\Viewer\\B,C"},
      {"(App)VIEWER.EXE", "Viewer,(App)", Place::kPrograms, "Viewer", "D:\\Apps\\Viewer\\"},
      {"(App)VIEWER.EXE", "(Sta)", Place::kPrograms, "", ""},
      {"(App)VIEWER.EXE", "(Dsk)ビューア", Place::kDesktop, "ビューア", ""},
      // No name: the target's file name, extension included, in the Programs folder.
      {"(App)BIN\\VIEWER.EXE", "Default", Place::kPrograms, "VIEWER.EXE", ""},
      {"(App)", "Default", Place::kPrograms, "", ""},
      // A file name is no script syntax: its comma and brackets stay part of the link name.
      {"(App)Read me, first.txt", "Default", Place::kPrograms, "Read me, first.txt", ""},
      {"(App)(Dsk)X.EXE", "Default", Place::kPrograms, "(Dsk)X.EXE", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ShortcutLink link = ResolveShortcut({c.target, c.name}, SampleFolders());
    EXPECT_EQ(link.place, c.place);
    EXPECT_EQ(link.linkName, c.linkName);
    EXPECT_EQ(link.workingFolder, c.workingFolder);
  }
}

TEST(SetupScriptShortcuts, TheTargetHasItsMacrosReplaced) {
  const ShortcutLink link = ResolveShortcut({"(App)\\BIN\\VIEWER.EXE", "(Dsk)V"}, SampleFolders());
  EXPECT_EQ(link.target, "D:\\Apps\\Viewer\\BIN\\VIEWER.EXE");
}

TEST(SetupScriptShortcuts, ATagCutNeverSplitsACharacterNorLosesAByte) {
  // The fifth byte falls inside a character: the tag ends before it and the link name keeps it.
  for (const std::string name :
       {"(ソフト)X", "(a\xE3\x83", "(\x83\x5C\x83)X", "(\xFF\xFE\xFD\xFC"}) {
    const ShortcutLink link = ResolveShortcut({"A.EXE", name}, SampleFolders());
    EXPECT_EQ(link.place, ShortcutPlace::kPrograms);
    EXPECT_TRUE(name.ends_with(link.linkName));
    const std::string tag = name.substr(0, name.size() - link.linkName.size());
    EXPECT_LE(platform::text::Utf8ToSjis(tag).size(), 5u);
  }
}

TEST(SetupScriptShortcuts, PlaceTagsAreFiveBytesOfTheScriptsShiftJis) {
  const struct {
    const char* name;
    ShortcutPlace place;
    const char* linkName;
  } cases[] = {
      // Half-width katakana are one byte each in Shift-JIS (three in UTF-8).
      {"(ｱｲｳ)X", ShortcutPlace::kPrograms, "X"},
      {"ｱｲｳｴ)X", ShortcutPlace::kPrograms, "X"},  // the fifth byte is ")"
      {"(ｱｲｳｴ)X", ShortcutPlace::kPrograms, ")X"},
      // Other Japanese characters are two bytes each in Shift-JIS (three in UTF-8).
      {"ソフ)X", ShortcutPlace::kPrograms, "X"},
      {"(表ｱ)X", ShortcutPlace::kPrograms, "X"},
      {"(ab表X", ShortcutPlace::kPrograms, "X"},
      {"(abc表X", ShortcutPlace::kPrograms, "表X"},  // 表 would be cut in two: it stays whole
      {"(Dsk)ｱｲｳ", ShortcutPlace::kDesktop, "ｱｲｳ"},
      {"ｱｲｳ)X", ShortcutPlace::kPrograms, "ｱｲｳ)X"},  // ")" is the fourth byte: no tag
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ShortcutLink link = ResolveShortcut({"A.EXE", c.name}, SampleFolders());
    EXPECT_EQ(link.place, c.place);
    EXPECT_EQ(link.linkName, c.linkName);
  }
}

}  // namespace
