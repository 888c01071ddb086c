// Our settings-file reader and writer against the platform's own GetPrivateProfileStringA and
// WritePrivateProfileStringA, on the same table of files: every result must be the same, except
// the cases marked as differences of the platform under Wine.

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/core/text.h"
#include "platform/files/private_profile.h"
#include "platform/files/whole_file.h"
#include "setup/util/ini_file.h"
#include "tests/shared/profile_cases.h"

namespace {

using platform::text::SjisToUtf8;
using platform::text::Utf8ToSjis;

using profile_cases::Printable;

// Puts the same reads and writes through setup's settings-file functions and through the
// platform's profile calls, then compares the outcomes in printable form. Each case works on files
// of its own, in a folder made once for the suite and removed with its contents at the end. Our
// result must match the one fixed in the table. It must also equal the platform's, unless the case
// is marked as different, and then the two must differ. Marked write cases must still agree once
// Canonical has taken the layout away. Text reaches the platform as Shift-JIS, so the tests first
// insist on code page 932.
std::string_view Trim(std::string_view s) {
  const char* blanks = " \t\r\n\v\f\x1A";
  const std::size_t begin = s.find_first_not_of(blanks);
  // Without this return a string of blanks alone would leave begin at npos, and substr would
  // throw.
  if (begin == std::string_view::npos) return {};
  return s.substr(begin, s.find_last_not_of(blanks) - begin + 1);
}

// The file's sections, keys and values, one per line, without its layout.
std::string Canonical(std::string_view file) {
  std::string out;
  std::size_t pos = 0;
  while (pos < file.size()) {
    // Either byte ends a line, so "\r\n" gives one extra empty line, which the check for empty
    // lines drops.
    std::size_t end = file.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = file.size();
    const std::string_view line = Trim(file.substr(pos, end - pos));
    pos = end + 1;
    if (line.empty()) continue;
    if (line.front() == '[') {
      const std::size_t close = line.find(']');
      // A '[' that is never closed adds nothing to the result, and text after the ']' is dropped
      // as well: "[ A ] x" becomes "[A]".
      if (close == std::string_view::npos) continue;
      out.append("[").append(Trim(line.substr(1, close - 1))).append("]\n");
    } else if (const std::size_t equals = line.find('='); equals != std::string_view::npos) {
      // Only the first '=' divides the line, so "a = b = c" becomes "a=b = c".
      out.append(Trim(line.substr(0, equals))).append("=").append(Trim(line.substr(equals + 1)));
      out.append("\n");
    } else {
      out.append(line).append("\n");
    }
  }
  return out;
}

// "R12.INI" and the like; written without `"R" + ...`, which GCC 12 warns about at -O3.
std::string FileName(char kind, int n, std::string_view tail) {
  std::string name(1, kind);
  name.append(std::to_string(n)).append(tail);
  return name;
}

class ProfileAgainstPlatform : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    // The process id keeps two runs at the same time apart. GetTempPathA ends its path with a
    // backslash, so the name follows directly.
    dir_.assign(temp).append("profile_diff_").append(std::to_string(GetCurrentProcessId()));
    dir_.append("\\");
    CreateDirectoryA(dir_.c_str(), nullptr);
  }

  static void TearDownTestSuite() {
    std::error_code ignored;
    // The overload with an error code does not throw, so a file that cannot be removed does not
    // fail the suite.
    std::filesystem::remove_all(dir_, ignored);
  }

  // A file with these bytes (none for a null view).
  static std::string Place(std::string_view bytes, const std::string& name) {
    const std::string path = dir_ + name;
    DeleteFileA(path.c_str());
    // A null view and an empty one differ: the first leaves no file, the second makes a file of no
    // bytes. The delete above ensures that no older file stands in for the first.
    if (bytes.data() != nullptr) {
      EXPECT_EQ(platform::fs::WriteAll(path, bytes), platform::error::kSuccess);
    }
    return path;
  }

  static std::string Contents(const std::string& path) {
    std::string bytes;
    (void)platform::fs::ReadAll(path, bytes);
    return bytes;
  }

  // As the setup program asks the platform: a zero-filled buffer of 256 bytes, size 255.
  static std::string PlatformRead(const char* section, const char* key, const char* fallback,
                                  const std::string& path) {
    // With size 255 the platform returns at most 254 characters and a terminator, so the last byte
    // stays zero.
    char buffer[256] = {};
    const DWORD count =
        GetPrivateProfileStringA(Utf8ToSjis(section).c_str(), Utf8ToSjis(key).c_str(),
                                 Utf8ToSjis(fallback).c_str(), buffer, 255, path.c_str());
    const std::string value(buffer, count);
    return SjisToUtf8(value.substr(0, value.find('\0')));
  }

  static void PlatformWrite(const profile_cases::Write& w, const std::string& path) {
    const std::string section = Utf8ToSjis(w.section);
    // A null key or value cannot be converted, so an empty string stands in here and the call
    // below passes the null itself: a null key removes the section, a null value removes the key.
    const std::string key = w.key != nullptr ? Utf8ToSjis(w.key) : std::string();
    const std::string value = w.value != nullptr ? Utf8ToSjis(w.value) : std::string();
    EXPECT_TRUE(WritePrivateProfileStringA(section.c_str(), w.key ? key.c_str() : nullptr,
                                           w.value ? value.c_str() : nullptr, path.c_str()));
    // With all three names null the call asks the platform to flush its cached copy, so that
    // Contents reads the current bytes.
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, path.c_str());
  }

  static void OurWrite(const profile_cases::Write& w, const std::string& path) {
    EXPECT_EQ(w.key == nullptr ? platform::profile::RemoveSection(w.section, path)
                               : setup::WriteIniString(w.section, w.key, w.value, path),
              platform::error::kSuccess);
  }

  static std::string dir_;
};

std::string ProfileAgainstPlatform::dir_;

TEST_F(ProfileAgainstPlatform, SystemCodePageIsShiftJis) { ASSERT_EQ(GetACP(), 932u); }

TEST_F(ProfileAgainstPlatform, ReadsGiveThePlatformsValues) {
  ASSERT_EQ(GetACP(), 932u);
  int n = 0;
  for (const auto& c : profile_cases::ReadCases()) {
    const std::string path = Place(c.file, FileName('R', ++n, ".INI"));
    SCOPED_TRACE(testing::Message() << "case " << n << ": [" << c.section << "] " << c.key);
    const std::string ours = setup::ReadIniString(c.section, c.key, c.fallback, path);
    const std::string platform = PlatformRead(c.section, c.key, c.fallback, path);
    EXPECT_EQ(Printable(ours), Printable(c.expected));
    if (c.platformDiffers == nullptr) {
      EXPECT_EQ(Printable(ours), Printable(platform));
    } else {
      // Once the platform gives our result, this fails and shows that the mark in the table is out
      // of date.
      EXPECT_NE(Printable(ours), Printable(platform)) << "no longer differs: " << c.platformDiffers;
    }
  }
}

TEST_F(ProfileAgainstPlatform, WritesGiveThePlatformsFiles) {
  ASSERT_EQ(GetACP(), 932u);
  int n = 0;
  for (const auto& c : profile_cases::WriteCases()) {
    SCOPED_TRACE(c.name);
    ++n;
    const std::string platformPath = Place(c.before, FileName('W', n, "P.INI"));
    const std::string ourPath = Place(c.before, FileName('W', n, "O.INI"));
    // Both files take the writes in step, so each write works on what the earlier ones left.
    for (const auto& w : c.writes) {
      PlatformWrite(w, platformPath);
      OurWrite(w, ourPath);
    }
    // Contents drops the result of its read, so a missing file is told from an empty one here.
    EXPECT_EQ(std::filesystem::exists(ourPath), std::filesystem::exists(platformPath));
    const std::string ours = Contents(ourPath);
    const std::string platform = Contents(platformPath);
    EXPECT_EQ(Printable(ours), Printable(c.after));
    if (c.platformDiffers == nullptr) {
      EXPECT_EQ(Printable(ours), Printable(platform));
    } else {
      EXPECT_NE(Printable(ours), Printable(platform)) << "no longer differs: " << c.platformDiffers;
      EXPECT_EQ(Printable(Canonical(ours)), Printable(Canonical(platform)));
    }
  }
}

}  // namespace
