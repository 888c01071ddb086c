// The file system of the real platform against ours: the platform's ANSI calls, our Win32 back
// end and (in the native tests) our simulated one must give the same codes for the same
// scenarios. The locale mapping and the system's message texts are compared the same way.
// Runs under the Japanese locale (code page 932).

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/text.h"
#include "platform/files/file_system.h"
#include "platform/files/whole_file.h"
#include "setup/util/fileutil.h"
#include "setup/util/strutil.h"
#include "tests/shared/file_scenarios.h"
#include "tests/shared/platform_file_calls.h"

namespace {

using platform::text::SjisToUtf8;
using platform::text::Utf8ToSjis;

std::uint32_t LastErrorUnless(BOOL ok) {
  return ok ? 0 : static_cast<std::uint32_t>(GetLastError());
}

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
    HANDLE file = CreateFileA(Utf8ToSjis(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return GetLastError();
    DWORD written = 0;
    const BOOL ok =
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    return LastErrorUnless(ok);
  }
  std::uint32_t ReadAttributes(const std::string& path, std::uint32_t& attributes) override {
    const DWORD found = GetFileAttributesA(Utf8ToSjis(path).c_str());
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
    FindClose(search);
    return 0;
  }
  std::vector<std::string> Names(const std::string& folder) override {
    std::vector<std::string> names;
    WIN32_FIND_DATAA data{};
    HANDLE search = FindFirstFileA(Utf8ToSjis(folder + "\\*.*").c_str(), &data);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
      const std::string name = SjisToUtf8(data.cFileName);
      if (name != "." && name != "..") names.push_back(name);
    } while (FindNextFileA(search, &data));
    FindClose(search);
    return names;
  }
  std::vector<std::uint32_t> FoundAttributes(const std::string& pattern) override {
    std::vector<std::uint32_t> found;
    WIN32_FIND_DATAA data{};
    HANDLE search = FindFirstFileA(Utf8ToSjis(pattern).c_str(), &data);
    if (search == INVALID_HANDLE_VALUE) return found;
    do {
      found.push_back(data.dwFileAttributes);
    } while (FindNextFileA(search, &data));
    FindClose(search);
    return found;
  }
};

std::string TempFolder() {
  char buffer[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, buffer);
  return SjisToUtf8(buffer);
}

class RealPlatform : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(GetACP(), 932u) << "run with LANG=ja_JP.UTF-8";
    base_ = TempFolder() + "files_wine_" + std::to_string(GetCurrentProcessId());
    ASSERT_EQ(platform::fs::MakeFolder(base_), platform::error::kSuccess);
  }
  void TearDown() override {
    file_scenarios::PlatformFileCalls calls;
    file_scenarios::Clear(calls, base_);
    (void)platform::fs::RemoveFolder(base_);
  }

  // `underWine` picks the scenario's code for these calls where Wine departs from the platform.
  template <typename UnderWine>
  void RunScenarios(file_scenarios::FileCalls& calls, UnderWine underWine) {
    for (const file_scenarios::Scenario& s : file_scenarios::Scenarios()) {
      SCOPED_TRACE(s.title);
      const file_scenarios::Outcome outcome = file_scenarios::Run(calls, base_, s);
      EXPECT_EQ(outcome.preparation, 0u);
      const std::uint32_t wine = underWine(s);
      EXPECT_EQ(outcome.error, wine == file_scenarios::kAsDocumented ? s.error : wine);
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

// The setup utilities on the real platform, with the edge cases of the native tests.
class RealSetupFiles : public RealPlatform {
 protected:
  std::string Path(const std::string& name) const { return base_ + "\\" + name; }
  void Write(const std::string& name, const std::string& bytes) {
    ASSERT_EQ(platform::fs::WriteAll(Path(name), bytes), platform::error::kSuccess);
  }
  std::string Read(const std::string& name) {
    std::string bytes;
    (void)platform::fs::ReadAll(Path(name), bytes);
    return bytes;
  }
  std::uint32_t Attributes(const std::string& name) {
    std::uint32_t attributes = 0;
    return platform::fs::ReadAttributes(Path(name), attributes).Ok() ? attributes : 0xFFFFFFFF;
  }
};

TEST_F(RealSetupFiles, CopyAndDeleteForced) {
  namespace attr = platform::fs::attr;
  Write("SRC.TXT", "new");
  Write("DST.TXT", "old");
  ASSERT_EQ(platform::fs::WriteAttributes(Path("DST.TXT"), attr::kReadOnly | attr::kHidden),
            platform::error::kSuccess);
  EXPECT_EQ(setup::CopyFileForced(Path("SRC.TXT"), Path("DST.TXT")), platform::error::kSuccess);
  EXPECT_EQ(Read("DST.TXT"), "new");
  EXPECT_EQ(Attributes("DST.TXT"), attr::kArchive);

  ASSERT_EQ(platform::fs::WriteAttributes(Path("SRC.TXT"), attr::kReadOnly),
            platform::error::kSuccess);
  EXPECT_EQ(setup::CopyFileForced(Path("SRC.TXT"), Path("COPY.TXT")), platform::error::kSuccess);
  EXPECT_EQ(Attributes("COPY.TXT"), attr::kArchive);

  ASSERT_EQ(platform::fs::WriteAttributes(Path("DST.TXT"), attr::kReadOnly),
            platform::error::kSuccess);
  EXPECT_EQ(setup::CopyFileForced(Path("NONE.TXT"), Path("DST.TXT")), platform::Error(2));
  EXPECT_EQ(Read("DST.TXT"), "new");
  EXPECT_EQ(Attributes("DST.TXT"), attr::kArchive);
  EXPECT_EQ(setup::CopyFileForced(Path("SRC.TXT"), Path("NOFOLDER\\X")), platform::Error(3));
  EXPECT_EQ(setup::CopyFileForced(Path("SRC.TXT"), Path(std::string(300, 'x'))),
            platform::Error(206));

  EXPECT_EQ(setup::DeleteFileForced(Path("src.txt")), platform::error::kSuccess);
  EXPECT_EQ(setup::DeleteFileForced(Path("SRC.TXT")), platform::Error(2));
  EXPECT_EQ(setup::DeleteFileForced(Path("NOFOLDER\\SRC.TXT")), platform::Error(3));
}

TEST_F(RealSetupFiles, FolderExistsAndForceFolders) {
  Write("FILE.TXT", "x");
  EXPECT_TRUE(setup::FolderExists(base_));
  EXPECT_TRUE(setup::FolderExists(base_ + "\\"));
  EXPECT_FALSE(setup::FolderExists(Path("FILE.TXT")));
  EXPECT_FALSE(setup::FolderExists(Path("NONE")));

  EXPECT_EQ(setup::ForceFolders(Path("NEW1\\NEW2\\")), platform::error::kSuccess);
  EXPECT_TRUE(setup::FolderExists(Path("NEW1\\NEW2")));  // empty, with its "."
  EXPECT_EQ(setup::ForceFolders(Path("A1\\A2")), platform::error::kSuccess);
  EXPECT_TRUE(setup::FolderExists(Path("A1")));
  EXPECT_FALSE(setup::FolderExists(Path("A1\\A2")));
  EXPECT_EQ(setup::ForceFolders(Path("NEW1\\NEW2\\")), platform::error::kSuccess);
  // Names whose Shift-JIS form ends in the byte 0x5C stay whole.
  EXPECT_EQ(setup::ForceFolders(Path("表\\ソフト\\")), platform::error::kSuccess);
  EXPECT_TRUE(setup::FolderExists(Path("表\\ソフト")));
  EXPECT_FALSE(setup::FolderExists(Path("表\\ソ")));
  EXPECT_EQ(setup::ForceFolders(Path("FILE.TXT\\SUB\\")), platform::error::kPathNotFound);
  // A hidden folder below a hidden parent, with nothing visible in it, is not seen; making it
  // again is no failure.
  for (const char* level : {"HID", "HID\\APP"}) {
    ASSERT_EQ(platform::fs::MakeFolder(Path(level)), platform::error::kSuccess);
    ASSERT_EQ(platform::fs::WriteAttributes(
                  Path(level), platform::fs::attr::kDirectory | platform::fs::attr::kHidden),
              platform::error::kSuccess);
  }
  EXPECT_FALSE(setup::FolderExists(Path("HID\\APP")));
  EXPECT_EQ(setup::ForceFolders(Path("HID\\APP\\SUB\\")), platform::error::kSuccess);
  EXPECT_TRUE(setup::FolderExists(Path("HID\\APP\\SUB")));
}

// The free space of a drive as the platform's extended query gives it, the root given with or
// without its backslash; a drive that does not exist, or a network path, has none to give.
TEST_F(RealPlatform, FreeBytesOfADrive) {
  ULARGE_INTEGER available{};
  ASSERT_TRUE(GetDiskFreeSpaceExA("C:\\", &available, nullptr, nullptr));
  std::uint64_t free = 0;
  ASSERT_EQ(platform::fs::FreeBytes("C:\\", free), platform::error::kSuccess);
  EXPECT_GT(free, 0u);
  // Other processes write meanwhile: the same order of magnitude is all that can be asked.
  EXPECT_LT(free > available.QuadPart ? free - available.QuadPart : available.QuadPart - free,
            std::uint64_t{1} << 30);
  EXPECT_EQ(platform::fs::FreeBytes("C:", free), platform::error::kSuccess);
  EXPECT_TRUE(platform::fs::FreeBytes("Q:\\", free).Failed());
  EXPECT_TRUE(platform::fs::FreeBytes("\\\\s", free).Failed());
}

TEST_F(RealPlatform, SystemErrorTextOfTheJapaneseSystem) {
  // FormatMessageA as the setup program of old called it, in code page 932: our wide call
  // gives the same text, and SystemErrorText its full-width form.
  for (const std::uint32_t code : {2u, 3u, 5u, 32u, 80u, 123u, 145u, 183u, 206u}) {
    char buffer[512] = {};
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, code, 0x0400, buffer, 512, nullptr);
    const std::string ansi = SjisToUtf8(buffer);
    std::printf("%u: %s", code, ansi.c_str());
    EXPECT_EQ(platform::fs::SystemMessage(platform::Error(code)), ansi) << code;
    EXPECT_EQ(setup::SystemErrorText(platform::Error(code)),
              setup::MapString(ansi, setup::kLcmapFullwidth));
  }
  // The simulated machine has the texts of a Japanese Windows. Wine's are shorter, but they
  // are the same sentence: "指定された" in front is all that Wine leaves out for code 2.
  const std::string simulated = "指定されたファイルが見つかりません。\r\n";
  const std::string real = setup::SystemErrorText(platform::error::kFileNotFound);
  ASSERT_FALSE(real.empty());
  EXPECT_EQ(simulated.substr(simulated.size() - real.size()), real);
  EXPECT_EQ(setup::SystemErrorText(platform::error::kSuccess), "");
}

// LCMapStringA with the system locale on the CP932 form of the text, back in UTF-8.
std::string PlatformMapping(const std::string& utf8, std::uint32_t flags) {
  const std::string sjis = Utf8ToSjis(utf8);
  const int size = LCMapStringA(LOCALE_SYSTEM_DEFAULT, flags, sjis.data(),
                                static_cast<int>(sjis.size()), nullptr, 0);
  if (size == 0) return utf8;
  std::string mapped(static_cast<std::size_t>(size), '\0');
  if (LCMapStringA(LOCALE_SYSTEM_DEFAULT, flags, sjis.data(), static_cast<int>(sjis.size()),
                   mapped.data(), size) == 0) {
    return utf8;
  }
  return SjisToUtf8(mapped);
}

TEST_F(RealPlatform, MapStringMapsAsTheJapaneseSystemLocale) {
  const char* const texts[] = {
      "setup.ini",
      "C:\\Program Files\\Kaede\\a.dll",
      " !\"#$%&'()*+,-./0123456789:;<=>?@",
      "ABCXYZ[\\]^_`abcxyz{|}~",
      "ｱｲｳｴｵ ｶﾞｷﾞｸﾞｹﾞｺﾞ ｻﾞｼﾞｽﾞｾﾞｿﾞ ﾀﾞﾁﾞﾂﾞﾃﾞﾄﾞ ﾊﾞﾋﾞﾌﾞﾍﾞﾎﾞ ﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ",
      "ｳﾞ ｰ ｡｢｣､･",
      "ｽﾀｰﾄｱｯﾌﾟ",
      "漢字ひらがなカタカナ：表ソ能",
      "ａｂｃｘｙｚ ＡＢＣ １２３",
      "αβγωΑΩ",
      "абвяАЯ",
      "×÷§¨°±´¶",
  };
  const std::uint32_t flagSets[] = {setup::kLcmapUppercase, setup::kLcmapFullwidth,
                                    setup::kLcmapUppercase | setup::kLcmapFullwidth};
  int differences = 0;
  for (const char* text : texts) {
    for (const std::uint32_t flags : flagSets) {
      const std::string platform = PlatformMapping(text, flags);
      const std::string ours = setup::MapString(text, flags);
      if (platform == ours) continue;
      ++differences;
      std::printf("flags %06X  %s\n  platform: %s\n  ours:     %s\n", flags, text, platform.c_str(),
                  ours.c_str());
    }
  }
  EXPECT_EQ(differences, 0);
}

TEST_F(RealPlatform, VoicedMarksThatJoinNoKanaStayMarks) {
  // The platform turns a mark that joins no kana into a combining mark, and "ｦﾞ", "ﾜﾞ" into
  // kana, that code page 932 cannot hold: the text shows "?" where the user wrote a character.
  // We keep the marks as the full-width marks that code page 932 has.
  const std::string text = "ｱﾞ ﾞ ﾟ ｶﾟ ｯﾞ ｦﾞ ﾜﾞ";
  const std::string ours = "ア゛　゛　゜　カ゜　ッ゛　ヲ゛　ワ゛";
  EXPECT_EQ(setup::MapString(text, setup::kLcmapFullwidth), ours);
  const std::string platform = PlatformMapping(text, setup::kLcmapFullwidth);
  std::printf("platform: %s\nours:     %s\n", platform.c_str(), ours.c_str());
  EXPECT_NE(platform.find('?'), std::string::npos);
}

}  // namespace
