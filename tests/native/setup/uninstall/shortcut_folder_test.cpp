// Which folder may go after its shortcut: a program group, never one of the shell's own.

#include "setup/uninstall/shortcut_folder.h"

#include <gtest/gtest.h>

#include "platform/sim/shell.h"

namespace {

using platform::shell::SpecialFolder;

// The shell's folders are one simulated state shared by the tests, and the second test moves the
// desktop, so they are reset before and after each test.
class ShortcutFolder : public testing::Test {
 protected:
  void SetUp() override { platform::sim::ResetShell(); }
  void TearDown() override { platform::sim::ResetShell(); }
};

TEST_F(ShortcutFolder, OnlyAProgramGroupMayGo) {
  struct Case {
    const char* shortcut;
    std::optional<std::string> folder;
  };
  // Programs itself is refused because it belongs to the shell, and a bare file name because it
  // has no folder at all. The lower-case StartUp row shows that case is ignored, and SendTo is
  // refused on D: as well as under C:\WINDOWS.
  const Case cases[] = {
      {"C:\\WINDOWS\\Start Menu\\Programs\\Viewer\\Viewer.lnk",
       "C:\\WINDOWS\\Start Menu\\Programs\\Viewer\\"},
      {"C:\\WINDOWS\\Start Menu\\Programs\\Viewer\\Tools\\Viewer.lnk",
       "C:\\WINDOWS\\Start Menu\\Programs\\Viewer\\Tools\\"},
      {"C:\\WINDOWS\\Start Menu\\Programs\\Viewer.lnk", std::nullopt},
      {"c:\\windows\\start menu\\programs\\startup\\Viewer.lnk", std::nullopt},
      {"C:\\WINDOWS\\Desktop\\Viewer.lnk", std::nullopt},
      {"C:\\WINDOWS\\SendTo\\Viewer.lnk", std::nullopt},
      {"C:\\WINDOWS\\ｽﾀｰﾄ ﾒﾆｭｰ\\ﾌﾟﾛｸﾞﾗﾑ\\ｽﾀｰﾄｱｯﾌﾟ\\Viewer.lnk", std::nullopt},
      {"D:\\Profiles\\sendto\\Viewer.lnk", std::nullopt},
      {"Viewer.lnk", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shortcut);
    EXPECT_EQ(setup::ProgramGroupOf(c.shortcut), c.folder);
  }
}

TEST_F(ShortcutFolder, TheShellsFoldersAreMatchedWithOrWithoutTheirBackslash) {
  platform::sim::SetSpecialFolder(SpecialFolder::kDesktop, "D:\\Users\\Me\\Desktop\\");
  EXPECT_EQ(setup::ProgramGroupOf("d:\\users\\me\\DESKTOP\\Viewer.lnk"), std::nullopt);
  // Refusal stops at the exact folder: Tools, one level below the moved desktop, comes back with
  // its closing backslash.
  EXPECT_EQ(setup::ProgramGroupOf("D:\\Users\\Me\\Desktop\\Tools\\Viewer.lnk"),
            "D:\\Users\\Me\\Desktop\\Tools\\");
}

}  // namespace
