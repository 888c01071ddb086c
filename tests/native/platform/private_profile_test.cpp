// Our reader and writer of settings files, in memory and on files, against the table of cases
// that the Windows test also runs through the platform's own functions.

#include "platform/files/private_profile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/text.h"
#include "platform/files/profile_document.h"
#include "setup/util/ini_file.h"
#include "tests/shared/profile_cases.h"

namespace {

namespace fs = std::filesystem;
using platform::profile::Document;
using platform::profile::IndexedDocument;

using profile_cases::Printable;

class ProfileFiles : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           (std::string("profile_test_") +
            std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A file with these bytes (none for a null view), and its path.
  std::string Place(std::string_view bytes, int n) {
    std::string name = std::to_string(n);
    name.insert(0, 1, 'F');
    const fs::path path = dir_ / (name + ".INI");
    if (bytes.data() != nullptr) {
      std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    }
    return path.string();
  }

  static std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  fs::path dir_;
};

TEST(ProfileDocument, ReadsAsThePlatformDoes) {
  for (const auto& c : profile_cases::ReadCases()) {
    SCOPED_TRACE(testing::Message()
                 << "[" << c.section << "] " << c.key << " in " << Printable(c.file.substr(0, 60)));
    const Document document{std::string(c.file)};
    EXPECT_EQ(Printable(document.Value(c.section, c.key, c.fallback)), Printable(c.expected));
  }
}

TEST(ProfileDocument, AnIndexedDocumentReadsAsThePlatformDoes) {
  for (const auto& c : profile_cases::ReadCases()) {
    SCOPED_TRACE(testing::Message()
                 << "[" << c.section << "] " << c.key << " in " << Printable(c.file.substr(0, 60)));
    const IndexedDocument document{std::string(c.file)};
    EXPECT_EQ(Printable(document.Value(c.section, c.key, c.fallback)), Printable(c.expected));
  }
}

TEST(ProfileDocument, AnIndexedDocumentFindsWhatTheDocumentFinds) {
  // Every section and key name of each file, the way the file writes it, in other cases and
  // with blanks, is looked up in every section name: both readers give the same value.
  std::vector<std::string_view> files;
  for (const auto& c : profile_cases::ReadCases()) {
    if (std::find(files.begin(), files.end(), c.file) == files.end()) files.push_back(c.file);
  }
  files.push_back("[s]\r\nk=1\r\n[S]\r\nk=2\r\nK=3\r\n[ s ]\r\nx=4\r\n");
  files.push_back("k=top\r\n[]\r\nk=empty\r\n[a]\r\nk=a\r\n[]\r\nj=again\r\n");
  // ア and ラ differ only in a second byte that looks like a letter (A and a).
  files.push_back("[\x83\x41]\r\n\x83\x41=1\r\n\x83\x61=2\r\n[\x83\x61]\r\n\x83\x61=3\r\n");
  files.push_back("[s]\r\nk\r\nk=later\r\n[t\r\nk=in s\r\n");
  for (const std::string_view file : files) {
    SCOPED_TRACE(Printable(file.substr(0, 60)));
    const Document document{std::string(file)};
    const IndexedDocument indexed{std::string(file)};
    std::vector<std::string> names = {"", " ", "absent"};
    std::size_t at = 0;
    while (at < file.size()) {
      std::size_t end = file.find_first_of("\r\n", at);
      if (end == std::string_view::npos) end = file.size();
      std::string_view line = file.substr(at, end - at);
      at = end + 1;
      if (line.starts_with('[')) line = line.substr(1, line.find(']') - 1);
      line = line.substr(0, line.find('='));
      const std::string name = platform::text::SjisToUtf8(line);
      std::string upper = name;
      std::string lower = name;
      for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      names.insert(names.end(), {name, upper, lower, " " + name + "\t"});
    }
    for (const std::string& section : names) {
      for (const std::string& key : names) {
        EXPECT_EQ(Printable(indexed.Value(section, key, "D")),
                  Printable(document.Value(section, key, "D")))
            << "[" << Printable(section) << "] " << Printable(key);
      }
    }
  }
}

TEST(ProfileDocument, LinesAreSplitAndNamedAsTheReaderTakesThem) {
  using platform::profile::NameMatchKey;
  using Kind = platform::profile::ProfileLine::Kind;
  // CR, LF and CR LF each end a line; a section name ends at the last "]".
  const std::string file = "top=1\r[S]\r\n k = \"v\" \n\n[t\r\n; c\r\n[ A]b ]x\r\nK2";
  const std::vector<platform::profile::ProfileLine> lines = platform::profile::SplitLines(file);
  ASSERT_EQ(lines.size(), 8u);
  const Kind kinds[] = {Kind::kKey,     Kind::kSection, Kind::kKey,     Kind::kBlank,
                        Kind::kIgnored, Kind::kKey,     Kind::kSection, Kind::kKey};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].number, static_cast<int>(i) + 1);
    EXPECT_EQ(lines[i].kind, kinds[i]) << i;
  }
  EXPECT_EQ(lines[2].text, " k = \"v\" ");
  EXPECT_EQ(lines[2].name, "k");
  EXPECT_EQ(lines[2].value, "\"v\"");  // the quotes are the value's until it is read
  EXPECT_TRUE(lines[2].hasValue);
  EXPECT_EQ(lines[3].name, "");
  EXPECT_EQ(lines[6].name, "A]b");
  EXPECT_EQ(lines[7].name, "K2");
  EXPECT_FALSE(lines[7].hasValue);

  // Two names are one for the reader exactly when their match keys are equal.
  const Document document{"[Files]\r\nFILE1=a\r\n\x83\x41=b\r\n"};
  EXPECT_EQ(NameMatchKey(" file1\t"), NameMatchKey("FILE1"));
  EXPECT_EQ(document.Value("files", "file1", ""), "a");
  // ア and ラ differ only in a second byte that looks like a letter (A and a).
  EXPECT_NE(NameMatchKey("\x83\x41"), NameMatchKey("\x83\x61"));
  EXPECT_EQ(document.Value("Files", "ラ", "none"), "none");
}

TEST(ProfileDocument, WritesAsThePlatformDoes) {
  for (const auto& c : profile_cases::WriteCases()) {
    SCOPED_TRACE(c.name);
    Document document{std::string(c.before)};
    for (const auto& w : c.writes) {
      if (w.key == nullptr) {
        document.RemoveSection(w.section);
      } else {
        document.SetValue(w.section, w.key, w.value);
      }
    }
    EXPECT_EQ(Printable(document.Bytes()), Printable(c.after));
  }
}

TEST(ProfileDocument, TellsWhetherAnythingChanged) {
  Document document{std::string(profile_cases::kLoose)};
  EXPECT_FALSE(document.SetValue("a", "K1", " v1 "));
  EXPECT_FALSE(document.RemoveSection("C"));
  EXPECT_TRUE(document.SetValue("A", "k1", "v2"));
  EXPECT_TRUE(document.RemoveSection("B"));
}

TEST(ProfileDocument, ValueFitsTheCallersBuffer) {
  const Document document{"[s]\r\nk=\"ab\x82\xA0\"\r\n"};
  EXPECT_EQ(document.Value("s", "k", "", 0), "");
  EXPECT_EQ(document.Value("s", "k", "", 1), "");
  EXPECT_EQ(document.Value("s", "k", "", 3), "ab");
  EXPECT_EQ(document.Value("s", "k", "", 4), "ab");  // never half of あ
  EXPECT_EQ(document.Value("s", "k", "", 5), "abあ");
}

TEST_F(ProfileFiles, ReadIniStringReadsTheTable) {
  int n = 0;
  for (const auto& c : profile_cases::ReadCases()) {
    SCOPED_TRACE(testing::Message() << "[" << c.section << "] " << c.key);
    const std::string path = Place(c.file, ++n);
    EXPECT_EQ(Printable(setup::ReadIniString(c.section, c.key, c.fallback, path)),
              Printable(c.expected));
  }
}

TEST_F(ProfileFiles, WriteSequencesGiveTheTablesFiles) {
  int n = 0;
  for (const auto& c : profile_cases::WriteCases()) {
    SCOPED_TRACE(c.name);
    const std::string path = Place(c.before, ++n);
    for (const auto& w : c.writes) {
      EXPECT_EQ(w.key == nullptr ? platform::profile::RemoveSection(w.section, path)
                                 : setup::WriteIniString(w.section, w.key, w.value, path),
                platform::error::kSuccess);
    }
    if (c.after.data() == nullptr) {
      EXPECT_FALSE(fs::exists(path));
    } else {
      EXPECT_EQ(Printable(Contents(path)), Printable(c.after));
    }
  }
}

TEST_F(ProfileFiles, WriteIntoAMissingFolderFails) {
  const std::string path = (dir_ / "missing" / "X.INI").string();
  EXPECT_EQ(setup::WriteIniString("s", "k", "v", path), platform::error::kPathNotFound);
  EXPECT_EQ(setup::ReadIniString("s", "k", "D", path), "D");
}

TEST_F(ProfileFiles, RemovingFromAMissingFileMakesNoFile) {
  const std::string path = Place(profile_cases::kNoFile, 1);
  EXPECT_EQ(platform::profile::RemoveSection("s", path), platform::error::kSuccess);
  EXPECT_FALSE(fs::exists(path));
  EXPECT_TRUE(platform::profile::FlushCache(path));
}

TEST_F(ProfileFiles, AnUnreadableFileIsNotReplaced) {
  // A folder in the file's place cannot be read as a file; it must survive the write.
  const std::string path = (dir_ / "DIR.INI").string();
  fs::create_directories(dir_ / "DIR.INI" / "inside");
  EXPECT_TRUE(setup::WriteIniString("s", "k", "v", path).Failed());
  EXPECT_TRUE(fs::exists(dir_ / "DIR.INI" / "inside"));
}

// "¥" would become the backslash's byte and change a path; "é" would become "e" by likeness.
TEST_F(ProfileFiles, TextsTheCodePageCannotHoldAreRefusedAndTheFileKept) {
  const std::string before = "[Folders]\r\nApp=C:\\Apps\\\r\n";
  const std::string path = Place(before, 1);
  const struct {
    const char* section;
    const char* key;
    const char* value;
  } refused[] = {
      {"Folders", "App", "C:\\¥Apps\\"},
      {"Folders", "App", "C:\\Café\\"},
      {"Folders", "Café", "x"},
      {"Földers", "App", "x"},
  };
  for (const auto& w : refused) {
    SCOPED_TRACE(std::string(w.section) + "/" + w.key + "=" + w.value);
    EXPECT_EQ(setup::WriteIniString(w.section, w.key, w.value, path),
              platform::error::kNoUnicodeTranslation);
    EXPECT_EQ(Contents(path), before);
  }
  // A name the file cannot hold finds nothing, not the "?" its conversion would give.
  ASSERT_EQ(setup::WriteIniString("Folders", "?", "question", path), platform::error::kSuccess);
  EXPECT_EQ(setup::ReadIniString("Folders", "é", "none", path), "none");
  EXPECT_EQ(setup::ReadIniString("Folders", "?", "none", path), "question");
  // Japanese text, full-width signs included, is held.
  EXPECT_EQ(setup::WriteIniString("Folders", "表示", "Ｃ：￥アプリ～", path),
            platform::error::kSuccess);
  EXPECT_EQ(setup::ReadIniString("Folders", "表示", "", path), "Ｃ：￥アプリ～");
}

}  // namespace
