// The shortcut boxes and the place tag that governs each shortcut.

#include "setup/install/script/shortcut_boxes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "setup/install/script/install_plan.h"
#include "tests/native/setup/install/script/script_values.h"

namespace {

using namespace setup;
using script_test::AllTicked;
using script_test::SampleFolders;
using script_test::ScriptValues;

// Covers the link between a shortcut's name and the box that decides over it. ReadPlanShortcuts
// filters the script's shortcuts by the ticked boxes, and GoverningBox, tested on its own below,
// tells which box a name falls under, or nullopt when it has no known tag.
TEST(SetupScriptPlan, AShortcutIsDroppedWhenTheBoxOfItsFirstTagIsCleared) {
  const ScriptValues script(
      "[ShortCut]\n"
      "Make1=(App)A.EXE\nName1=(Dsk)A\n"
      "Make2=(App)B.EXE\nName2=(Sup)B\n"
      "Make3=(App)C.EXE\nName3=(Sta)(Dsk)C\n"  // governed by the desktop box
      "Make4=(App)D.EXE\nName4=D\n"            // no tag: always made
      "Make5=(App)E.EXE\nName5=(Sta)E,(App)\n");
  // The other three boxes are expected to start out cleared, which is what drops B and E.
  ShortcutBoxes ticked;
  ticked.desktop = true;
  const std::vector<ShortcutEntry> shortcuts = ReadPlanShortcuts(script.Reader(), ticked);
  ASSERT_EQ(shortcuts.size(), 3u);
  EXPECT_EQ(shortcuts[0].name, "(Dsk)A");
  EXPECT_EQ(shortcuts[1].name, "(Sta)(Dsk)C");
  EXPECT_EQ(shortcuts[2].name, "D");
}

TEST(SetupScriptPlan, GoverningBoxIsTheFirstTagInTheFixedOrder) {
  const struct {
    const char* name;
    std::optional<ShortcutBox> box;
  } cases[] = {
      {"(Dsk)A", ShortcutBox::kDesktop},
      {"(Sta)(Dsk)A", ShortcutBox::kDesktop},
      {"(Sup)A,(Sta)", ShortcutBox::kStartMenu},
      {"A(Sen)", ShortcutBox::kSendTo},
      {"(Sup)A", ShortcutBox::kStartUp},
      {"A", std::nullopt},
      {"(dsk)A", std::nullopt},
      {"Default", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Position in the name does not matter: "(Sta)(Dsk)A" belongs to the desktop box, and
    // "(Sup)A,(Sta)" to the start menu box although (Sup) comes first.
    EXPECT_EQ(GoverningBox(c.name), c.box);
  }
}

}  // namespace
