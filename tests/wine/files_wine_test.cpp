// The file system of the real platform against ours: the platform's ANSI calls, our Win32 back
// end and (in the native tests) our simulated one must give the same codes for the same
// scenarios. The locale mapping and the system's message texts are compared the same way.
// Runs under the Japanese locale (code page 932).

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/text.h"
#include "setup/util/fileutil.h"
#include "setup/util/strutil.h"
#include "tests/shared/file_scenarios.h"
#include "tests/shared/platform_file_calls.h"

namespace {

using platform::text::SjisToUtf8;
using platform::text::Utf8ToSjis;

// The Win32 call in the argument has finished when the body runs, and the temporary path strings
// live until the whole expression ends, so freeing them cannot disturb the last error before it is
// read.
std::uint32_t LastErrorUnless(BOOL ok) { return ok ? 0 : static_cast<std::uint32_t>(GetLastError()); }

// The platform's own ANSI calls, as the setup program of old made them.
class AnsiFileCalls : public file_scenarios::FileCalls {
 public:
  std::uint32_t MakeFolder(const std::string& path) override {
    return LastErrorUnless(CreateDirectoryA(Utf8ToSjis(path).c_str(), nullptr));
  }
  std::uint32_t RemoveFolder(const std::string& path) override {
    return LastErrorUnless(RemoveDirectoryA(Utf8ToSjis(path).c_str()));
  }
  std::uint32_t MakeFile(const std::string& path, const std::string& bytes) override {
    // CREATE_ALWAYS empties a file that already exists and still succeeds, while leaving
    // ERROR_ALREADY_EXISTS as the last error. Success is therefore judged by the handle, not by
    // the error code.
    HANDLE file = CreateFileA(Utf8ToSjis(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return GetLastError();
    DWORD written = 0;
    const BOOL ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    return LastErrorUnless(ok);
  }
  std::uint32_t ReadAttributes(const std::string& path, std::uint32_t& attributes) override {
    const DWORD found = GetFileAttributesA(Utf8ToSjis(path).c_str());
    // On failure `attributes` keeps the caller's value, and only the returned code tells what
    // happened.
    if (found == INVALID_FILE_ATTRIBUTES) return GetLastError();
    attributes = found;
    return 0;
  }
  std::uint32_t WriteAttributes(const std::string& path, std::uint32_t attributes) override {
    return LastErrorUnless(SetFileAttributesA(Utf8ToSjis(path).c_str(), attributes));
  }
  std::uint32_t Copy(const std::string& source, const std::string& target,
                     bool failIfExists) override {
    return LastErrorUnless(
        CopyFileA(Utf8ToSjis(source).c_str(), Utf8ToSjis(target).c_str(), failIfExists));
  }
  std::uint32_t Delete(const std::string& path) override {
    return LastErrorUnless(DeleteFileA(Utf8ToSjis(path).c_str()));
  }
  std::uint32_t FindFirst(const std::string& pattern) override {
    WIN32_FIND_DATAA data{};
    HANDLE search = FindFirstFileA(Utf8ToSjis(pattern).c_str(), &data);
    if (search == INVALID_HANDLE_VALUE) return GetLastError();
    // Only the code of the first match matters here, and a search left open could keep its folder
    // from being removed.
    FindClose(search);
    return 0;
  }
  std::vector<std::string> Names(const std::string& folder) override {
    std::vector<std::string> names;
    WIN32_FIND_DATAA data{};
    // The pattern also matches names without a dot. A folder that cannot be searched gives an
    // empty list, just like an empty folder.
    HANDLE search = FindFirstFileA(Utf8ToSjis(folder + "\\*.*").c_str(), &data);
    if (search == INVALID_HANDLE_VALUE) return names;
    // FindFirstFileA has already delivered an entry, so it is handled before the next one is
    // fetched.
    do {
      // Names go back to UTF-8 because the other methods take their paths in that form.
      const std::string name = SjisToUtf8(data.cFileName);
      if (name != "." && name != "..") names.push_back(name);
    } while (FindNextFileA(search, &data));
    FindClose(search);
    return names;
  }
};

std::string TempFolder() {
  char buffer[MAX_PATH] = {};
  // The path ends with a backslash, so callers can append a name directly.
  GetTempPathA(MAX_PATH, buffer);
  return SjisToUtf8(buffer);
}

class RealPlatform : public testing::Test {
 protected:
  void SetUp() override {
    // The ANSI calls read path bytes in the active code page, and Utf8ToSjis yields code page 932;
    // under another page the Japanese names would be misread.
    ASSERT_EQ(GetACP(), 932u) << "run with LANG=ja_JP.UTF-8";
    // The process id keeps parallel runs apart. Tests within one process share the name, so each
    // must remove the folder before the next creates it.
    base_ = TempFolder() + "files_wine_" + std::to_string(GetCurrentProcessId());
    ASSERT_EQ(platform::fs::MakeFolder(base_), 0u);
  }
  void TearDown() override {
    file_scenarios::PlatformFileCalls calls;
    // The contents go first, because Windows refuses to remove a folder that still has entries.
    file_scenarios::Clear(calls, base_);
    platform::fs::RemoveFolder(base_);
  }

  // `underWine` picks the scenario's code for these calls where Wine departs from the platform.
  template <typename UnderWine>
  void RunScenarios(file_scenarios::FileCalls& calls, UnderWine underWine) {
    for (const file_scenarios::Scenario& s : file_scenarios::Scenarios()) {
      SCOPED_TRACE(s.title);
      const file_scenarios::Outcome outcome = file_scenarios::Run(calls, base_, s);
      EXPECT_EQ(outcome.preparation, 0u);
      const std::uint32_t wine = underWine(s);
      // kAsDocumented means Wine agrees with the platform, so `s.error` is expected; otherwise the
      // chosen Wine code replaces it, 0 included if that is not the marker.
      EXPECT_EQ(outcome.error, wine == file_scenarios::kAsDocumented ? s.error : wine);
      // Zero marks a scenario that makes no claim about attributes.
      if (s.attributesAfter != 0) {
        EXPECT_EQ(outcome.attributesAfter, s.attributesAfter);
      }
    }
  }

  std::string base_;
};

TEST_F(RealPlatform, AnsiCallsGiveTheCodesOfTheScenarios) {
  AnsiFileCalls calls;
  RunScenarios(calls, [](const file_scenarios::Scenario& s) { return s.wineAnsi; });
}

TEST_F(RealPlatform, OurWin32BackEndGivesTheSameCodes) {
  file_scenarios::PlatformFileCalls calls;
  RunScenarios(calls, [](const file_scenarios::Scenario& s) { return s.wineOurs; });
}

}  // namespace
