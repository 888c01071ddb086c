// The machine's folders, the program's path and first argument and the single-instance lock on
// the real platform. Run with the argument "C:\My Records\UNSETUP.INI" (quoted, with its blank).

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/core/text.h"
#include "platform/system/machine.h"

namespace {

namespace machine = platform::machine;

// Runs one of the folder queries below and converts its code page 932 bytes to UTF-8, the form the
// machine functions are compared in. The queries return a length without the ending NUL, so it is
// the string's length as it stands.
std::string Ansi(DWORD (*query)(char*, DWORD)) {
  char buffer[MAX_PATH] = {};
  const DWORD length = query(buffer, MAX_PATH);
  return platform::text::SjisToUtf8(std::string(buffer, length));
}

// GetTempPathA takes the size first, unlike the other two; the wrappers give all three the one
// signature Ansi accepts.
DWORD TempPath(char* buffer, DWORD size) { return GetTempPathA(size, buffer); }
DWORD WindowsPath(char* buffer, DWORD size) { return GetWindowsDirectoryA(buffer, size); }
DWORD SystemPath(char* buffer, DWORD size) { return GetSystemDirectoryA(buffer, size); }

TEST(Machine, FoldersAreThoseThePlatformNames) {
  EXPECT_EQ(machine::TempFolder(), Ansi(TempPath));
  EXPECT_EQ(machine::WindowsFolder(), Ansi(WindowsPath));
  EXPECT_EQ(machine::SystemFolder(), Ansi(SystemPath));
  EXPECT_EQ(machine::TempFolder().back(), '\\');
  EXPECT_FALSE(machine::WindowsFolder().empty());
}

TEST(Machine, TheProgramAndItsFirstArgument) {
  const std::string path = machine::ProgramPath();
  EXPECT_NE(path.find(":\\"), std::string::npos);
  EXPECT_TRUE(path.ends_with("machine_wine_test.exe")) << path;
  // The path holds a blank, so it arrives whole only when quoted on the command line; the quotes
  // are not part of the result.
  EXPECT_EQ(machine::FirstArgument(), "C:\\My Records\\UNSETUP.INI");
}

TEST(Machine, OneHolderOfTheNameAtATime) {
  auto first = machine::InstanceLock::Claim("KAEDEMTX_TEST");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(machine::InstanceLock::Claim("KAEDEMTX_TEST"), nullptr);
  // The name is free again only once its holder is destroyed, so this reset must come before the
  // last claim.
  first.reset();
  EXPECT_NE(machine::InstanceLock::Claim("KAEDEMTX_TEST"), nullptr);
}

}  // namespace
