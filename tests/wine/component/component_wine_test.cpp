// Self-registration through the platform's loader: a test component whose entry returns a chosen
// status, a system library without the entry, and files that are no library.

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <string>

#include "platform/core/text.h"
#include "platform/files/whole_file.h"
#include "platform/system/component.h"

namespace {

using platform::component::RegisterServer;
using platform::component::Registration;

std::string BesideThisProgram(const std::string& name) {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path);
  folder.resize(folder.find_last_of(L'\\') + 1);
  // The cast relies on wchar_t being a 16-bit UTF-16 unit on Windows.
  return platform::text::Utf16ToUtf8(
             std::u16string(reinterpret_cast<const char16_t*>(folder.c_str()))) +
         name;
}

std::string SystemLibrary(const char* name) {
  char folder[MAX_PATH] = {};
  GetSystemDirectoryA(folder, MAX_PATH);
  return std::string(folder) + "\\" + name;
}

TEST(Component, TheEntrysStatusDecides) {
  const std::string component = BesideThisProgram("test_component.dll");
  const struct {
    const char* status;
    Registration result;
    // 0x80004005 has its top bit set, so as a signed 32-bit value it is -2147467259.
    std::int32_t code;
  } cases[] = {{"0", Registration::kRegistered, 0},
               {"1", Registration::kEntryFailed, 1},  // success with information is a failure
               {"0x80004005", Registration::kEntryFailed, static_cast<std::int32_t>(0x80004005)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    // The component runs in this process, so the environment can carry the wanted status to it and
    // its call count back.
    SetEnvironmentVariableA("TEST_COMPONENT_STATUS", c.status);
    // Back to 0 for each case, so the 1 expected below counts this case's call alone.
    SetEnvironmentVariableA("TEST_COMPONENT_CALLS", "0");
    // No case expects -1, so a status left unwritten fails the comparison.
    std::int32_t status = -1;
    EXPECT_EQ(RegisterServer(component, status), c.result);
    EXPECT_EQ(status, c.code);
    char calls[8] = {};
    GetEnvironmentVariableA("TEST_COMPONENT_CALLS", calls, sizeof calls);
    EXPECT_STREQ(calls, "1");
  }
  // Unloaded again after each call.
  EXPECT_EQ(GetModuleHandleA("test_component.dll"), nullptr);
}

TEST(Component, NoEntryAndNoLibraryAreToldApart) {
  std::int32_t status = -1;
  EXPECT_EQ(RegisterServer(SystemLibrary("kernel32.dll"), status), Registration::kNoEntry);
  const std::string text = BesideThisProgram("not_a_library.dll");
  // Stops the test on failure: without the file the next check would still see kNotLoaded, but for
  // a missing file instead of one that is no library.
  ASSERT_EQ(platform::fs::WriteAll(text, "plain text"), platform::error::kSuccess);
  EXPECT_EQ(RegisterServer(text, status), Registration::kNotLoaded);
  EXPECT_EQ(RegisterServer(BesideThisProgram("missing.dll"), status), Registration::kNotLoaded);
  DeleteFileA(text.c_str());
}

}  // namespace
