// What the setup program asks of its own file and process on the real platform: the version
// from its Japanese string table (against the platform's ANSI version functions), the library
// search restricted to the system folder, the COM apartment and the shell notifications. The
// program carries the setup program's version resource.

#include <gtest/gtest.h>
#include <windows.h>
// <windows.h> must come first.
#include <objbase.h>

#include <string>
#include <vector>

#include "platform/core/text.h"
#include "platform/files/whole_file.h"
#include "platform/system/file_version.h"
#include "platform/system/machine.h"
#include "platform/system/process_setup.h"
#include "platform/system/shell_notify.h"
#include "setup/resources/setup_version.h"
#include "setup/shell/version_banner.h"

namespace {

// The platform's own answer through the ANSI functions and the code page 932 table.
std::string AnsiFileVersion(const std::string& utf8Path) {
  const std::string path = platform::text::Utf8ToSjis(utf8Path);
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
  if (size == 0) return "(none)";
  std::vector<char> block(size);
  GetFileVersionInfoA(path.c_str(), 0, size, block.data());
  char* value = nullptr;
  UINT length = 0;
  if (!VerQueryValueA(block.data(), "\\StringFileInfo\\041103a4\\FileVersion",
                      reinterpret_cast<void**>(&value), &length)) {
    return "";
  }
  return platform::text::SjisToUtf8(value);
}

TEST(ProcessWine, TheVersionOfTheProgramsOwnFile) {
  const std::string self = platform::machine::ProgramPath();
  EXPECT_EQ(platform::system::JapaneseFileVersion(self), AnsiFileVersion(self));
  EXPECT_EQ(platform::system::JapaneseFileVersion(self), KAEDE_SETUP_VERSION_TEXT);
  EXPECT_EQ(setup::VersionBannerOf(self), "Kaede Installer Version1.00(Build:1)");
}

TEST(ProcessWine, FilesWithoutTheJapaneseTableOrWithoutAnyVersion) {
  // kernel32 has version information, but no table in Japanese of code page 932.
  char system[MAX_PATH] = {};
  GetSystemDirectoryA(system, MAX_PATH);
  const std::string kernel = std::string(system) + "\\kernel32.dll";
  EXPECT_EQ(platform::system::JapaneseFileVersion(kernel), AnsiFileVersion(kernel));

  char temp[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, temp);
  const std::string text = std::string(temp) + "version_test.txt";
  ASSERT_TRUE(platform::fs::WriteAll(text, "no resources here").Ok());
  EXPECT_EQ(platform::system::JapaneseFileVersion(text), std::nullopt);
  EXPECT_EQ(platform::system::JapaneseFileVersion(std::string(temp) + "missing.exe"), std::nullopt);
  DeleteFileA(text.c_str());
}

TEST(ProcessWine, ALibraryBesideTheProgramIsNotLoadedByName) {
  // The test component lies beside this program, where the default search would find it.
  HMODULE before = LoadLibraryW(L"test_component.dll");
  ASSERT_NE(before, nullptr) << "the test component must lie beside the program";
  FreeLibrary(before);
  ASSERT_TRUE(platform::system::RestrictLibrarySearchToSystemFolder());
  HMODULE after = LoadLibraryW(L"test_component.dll");
  EXPECT_EQ(after, nullptr);
  if (after != nullptr) FreeLibrary(after);
  // What the system folder holds is still found.
  HMODULE version = LoadLibraryW(L"version.dll");
  EXPECT_NE(version, nullptr);
  if (version != nullptr) FreeLibrary(version);
}

TEST(ProcessWine, TheApartmentAndTheShellNotifications) {
  {
    const platform::system::ComApartment apartment;
    EXPECT_TRUE(apartment.Initialized());
    // The thread is in a single-threaded apartment now: asking for another kind fails.
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
    using platform::system::ShellChange;
    for (const ShellChange change : {ShellChange::kAssociationChanged, ShellChange::kItemUpdated,
                                     ShellChange::kFolderUpdated}) {
      platform::system::NotifyShell(change);  // reports nothing; must simply return
    }
  }
  // Gone with the object: a new apartment of another kind can be entered.
  const HRESULT again = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  EXPECT_TRUE(SUCCEEDED(again));
  if (SUCCEEDED(again)) CoUninitialize();
}

}  // namespace
