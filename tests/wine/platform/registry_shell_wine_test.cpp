// The registry, shell links, special folders and opening files on the real platform. What the
// platform layer wrote is read back by readers it does not share code with: the registry's own
// calls and Wine's reg.exe, a second link object loading the saved file, the shell's item lists.

#include <gtest/gtest.h>
#include <windows.h>
// <windows.h> must come first.
#include <objbase.h>
#include <shlobj.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/text.h"
#include "platform/system/process_setup.h"
#include "platform/system/registry.h"
#include "platform/system/shell_link.h"
#include "platform/system/shell_open.h"
#include "platform/win32/com_ptr.h"
#include "platform/win32/proc_address.h"
#include "platform/win32/registry_key.h"
#include "platform/win32/unique_handle.h"
#include "platform/win32/wide_text.h"

namespace {

namespace registry = platform::registry;
namespace shell = platform::shell;
namespace error = platform::error;
using platform::Error;
using platform::win32::Narrow;
using platform::win32::Wide;
using registry::Root;

// What a command printed on its standard output, after it ended; the exit code in `exitCode`.
std::string RunAndCapture(const std::wstring& commandLine, DWORD& exitCode) {
  // Handles made with these attributes can be inherited, which the command needs for its output.
  // If the pipe or the process cannot be made, the result is empty and exitCode keeps the value
  // the caller gave it.
  SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
  HANDLE readRaw = nullptr;
  HANDLE writeRaw = nullptr;
  if (!CreatePipe(&readRaw, &writeRaw, &inherit, 0)) return {};
  const platform::win32::UniqueKernelHandle readEnd(readRaw);
  platform::win32::UniqueKernelHandle writeEnd(writeRaw);
  // Both ends were made inheritable, but the command is to get only the write end.
  SetHandleInformation(readEnd.Get(), HANDLE_FLAG_INHERIT, 0);

  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = writeEnd.Get();
  // Error messages go into the same pipe, so they show up in the output a failing test prints.
  startup.hStdError = writeEnd.Get();
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  PROCESS_INFORMATION info{};
  // CreateProcessW may write into the command line it is given, so it gets a copy that can be
  // changed.
  std::wstring line = commandLine;
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                      nullptr, &startup, &info)) {
    return {};
  }
  const platform::win32::UniqueKernelHandle process(info.hProcess);
  const platform::win32::UniqueKernelHandle thread(info.hThread);
  // Our copy of the write end goes, so that reading ends when the command's copy does.
  writeEnd.Reset();
  std::string output;
  char buffer[4096];
  DWORD read = 0;
  // Once the last write end is closed ReadFile fails and the loop ends. Reading comes before
  // waiting, because a command that fills the pipe would block while we waited for it to end.
  while (ReadFile(readEnd.Get(), buffer, sizeof(buffer), &read, nullptr) && read > 0) {
    output.append(buffer, read);
  }
  // A command still running after 30 seconds gives the exit code STILL_ACTIVE, 259, which RegQuery
  // takes as a key not found.
  WaitForSingleObject(process.Get(), 30000);
  GetExitCodeProcess(process.Get(), &exitCode);
  return output;
}

// ---------------------------------------------------------------------------------------------
// The registry

class RegistryWine : public ::testing::Test {
 protected:
  // The result is ignored, because some tests never make the key. Deleting the whole tree also
  // takes the subkeys a test made below it.
  void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, Wide(path_).c_str()); }

  // The value as the platform's own query gives it: its type and its bytes.
  struct RawValue {
    DWORD type = REG_NONE;
    std::vector<BYTE> bytes;
  };
  // Gives nothing when the key or the value is missing. An empty name asks for the key's default
  // value.
  static std::optional<RawValue> QueryRaw(const std::string& path, const std::string& name) {
    platform::win32::RegistryKey key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, Wide(path).c_str(), 0, KEY_QUERY_VALUE, key.Put()) !=
        ERROR_SUCCESS) {
      return std::nullopt;
    }
    RawValue value;
    DWORD size = 0;
    // The first call has no buffer and only asks for the size; the second one fetches the bytes
    // into a buffer of that size.
    if (RegQueryValueExW(key.Get(), Wide(name).c_str(), nullptr, &value.type, nullptr, &size) !=
        ERROR_SUCCESS) {
      return std::nullopt;
    }
    value.bytes.resize(size);
    if (RegQueryValueExW(key.Get(), Wide(name).c_str(), nullptr, &value.type, value.bytes.data(),
                         &size) != ERROR_SUCCESS) {
      return std::nullopt;
    }
    // The second call sets size to the bytes it really wrote, so the vector is cut to that.
    value.bytes.resize(size);
    return value;
  }
  // Nothing is trimmed: a stored terminator and inner nulls stay in the text, so a test can see
  // whether they were written. An odd last byte falls away in the division, 3 bytes giving 1
  // character.
  static std::wstring TextOf(const RawValue& value) {
    return std::wstring(reinterpret_cast<const wchar_t*>(value.bytes.data()),
                        value.bytes.size() / sizeof(wchar_t));
  }
  // Any failure to open counts as missing, not only a key that is not there.
  static bool RawKeyExists(const std::string& path) {
    platform::win32::RegistryKey key;
    return RegOpenKeyExW(HKEY_CURRENT_USER, Wide(path).c_str(), 0, KEY_QUERY_VALUE, key.Put()) ==
           ERROR_SUCCESS;
  }
  // Writes a value past the platform layer, with exactly the bytes given.
  void WriteRaw(const std::string& name, DWORD type, const void* data, DWORD size) {
    platform::win32::RegistryKey key;
    // This call opens the key or creates it, so a test can write raw values before the layer has
    // touched the path.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, Wide(path_).c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                              nullptr, key.Put(), nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(key.Get(), Wide(name).c_str(), 0, type, static_cast<const BYTE*>(data),
                             size),
              ERROR_SUCCESS);
  }
  // Wine's reg.exe on the key: its output and whether it found the key.
  static std::string RegQuery(const std::string& path, bool& found) {
    // Starts as a failure, so that a reg.exe that could not be started also reads as a key not
    // found.
    DWORD exitCode = 1;
    const std::string output =
        RunAndCapture(L"reg.exe query \"HKEY_CURRENT_USER\\" + Wide(path) + L"\"", exitCode);
    found = exitCode == 0;
    return output;
  }

  // The process id keeps runs at the same time apart. Within one run every test of this fixture
  // has the same path, so what a test leaves behind would be seen by the next; TearDown prevents
  // that.
  const std::string path_ =
      "Software\\MelodanTests\\Registry" + std::to_string(GetCurrentProcessId());
};

TEST_F(RegistryWine, ValuesAreStoredWithTheirTypeAndTerminatedText) {
  registry::Key key;
  // Neither path_ nor Deeper exists yet, so one call has to make the keys in between as well.
  ASSERT_EQ(registry::Key::Create(Root::kCurrentUser, path_ + "\\Deeper\\Still", key),
            error::kSuccess);
  ASSERT_TRUE(key.IsOpen());
  const std::string at = path_ + "\\Deeper\\Still";
  ASSERT_EQ(key.SetString("Name", "Value"), error::kSuccess);
  // The empty name stands for the key's default value.
  ASSERT_EQ(key.SetString("", "the default"), error::kSuccess);
  ASSERT_EQ(key.SetExpandString("Path", "%SystemRoot%\\melodan"), error::kSuccess);
  // The top bit is set and the four bytes all differ, so a mistake in sign or byte order would
  // change the number read back.
  ASSERT_EQ(key.SetDword("Count", 0x89abcdefu), error::kSuccess);
  ASSERT_EQ(key.SetString("値の名前", "テスト"), error::kSuccess);
  ASSERT_EQ(key.SetString("Empty", ""), error::kSuccess);

  struct Case {
    std::string name;
    DWORD type;
    std::wstring text;  // with its terminator
  };
  // The lengths include the terminator: "Value" has 5 characters and counts 6, and
  // "%SystemRoot%\melodan" has 20 and counts 21. A value stored without its terminator would
  // therefore not compare equal.
  const Case cases[] = {
      {"Name", REG_SZ, std::wstring(L"Value", 6)},
      {"", REG_SZ, std::wstring(L"the default", 12)},
      {"Path", REG_EXPAND_SZ, std::wstring(L"%SystemRoot%\\melodan", 21)},
      {"値の名前", REG_SZ, std::wstring(L"\u30c6\u30b9\u30c8", 4)},
      {"Empty", REG_SZ, std::wstring(1, L'\0')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto raw = QueryRaw(at, c.name);
    ASSERT_TRUE(raw.has_value());
    EXPECT_EQ(raw->type, c.type);
    EXPECT_EQ(TextOf(*raw), c.text);
  }
  const auto count = QueryRaw(at, "Count");
  ASSERT_TRUE(count.has_value());
  EXPECT_EQ(count->type, static_cast<DWORD>(REG_DWORD));
  // The copy below reads a full DWORD, so the size has to be certain before it.
  ASSERT_EQ(count->bytes.size(), sizeof(DWORD));
  DWORD number = 0;
  std::memcpy(&number, count->bytes.data(), sizeof(number));
  EXPECT_EQ(number, 0x89abcdefu);
}

TEST_F(RegistryWine, RegExeSeesWhatWasWritten) {
  registry::Key key;
  ASSERT_EQ(registry::Key::Create(Root::kCurrentUser, path_, key), error::kSuccess);
  ASSERT_EQ(key.SetString("Greeting", "Hello registry"), error::kSuccess);
  ASSERT_EQ(key.SetExpandString("Where", "%TEMP%\\melodan"), error::kSuccess);
  ASSERT_EQ(key.SetDword("Answer", 42), error::kSuccess);
  registry::Key sub;
  ASSERT_EQ(registry::Key::Create(Root::kCurrentUser, path_ + "\\Child", sub), error::kSuccess);

  bool found = false;
  const std::string output = RegQuery(path_, found);
  ASSERT_TRUE(found) << output;
  // reg.exe prints one line per value: name, type and data apart by blanks.
  EXPECT_NE(output.find("Greeting    REG_SZ    Hello registry"), std::string::npos) << output;
  EXPECT_NE(output.find("Where    REG_EXPAND_SZ    %TEMP%\\melodan"), std::string::npos) << output;
  // reg.exe prints a DWORD in hexadecimal: 42 is 2 * 16 + 10, so 0x2a.
  EXPECT_NE(output.find("Answer    REG_DWORD    0x2a"), std::string::npos) << output;
  // Subkeys are listed by their full path, so the child is looked for with its parent's path in
  // front.
  EXPECT_NE(output.find(path_ + "\\Child"), std::string::npos) << output;
}

TEST_F(RegistryWine, ReadStringGivesStringsAsStoredAndNothingForOtherValues) {
  // Stored as 6 characters in 12 bytes with no terminator, since the registry keeps the size it is
  // given. The reader has to find the end from the size.
  const std::wstring unterminated = L"no end";
  WriteRaw("Unterminated", REG_SZ, unterminated.data(),
           static_cast<DWORD>(unterminated.size() * sizeof(wchar_t)));
  // The 13 characters are 5, a null, 6 and the last terminator. The expected text ends at the
  // first null.
  const std::wstring twoParts(L"first\0second", 13);
  WriteRaw("TwoParts", REG_SZ, twoParts.data(), static_cast<DWORD>(twoParts.size() * 2));
  // Three bytes hold one whole character and half of another; only the whole one may come back.
  const BYTE oddSize[] = {'A', 0, 'B'};
  WriteRaw("OddSize", REG_SZ, oddSize, sizeof(oddSize));
  // These bytes would be a well-formed "text" with its terminator, so only the type keeps them
  // from being read as a string.
  const BYTE binary[] = {'t', 0, 'e', 0, 'x', 0, 't', 0, 0, 0};
  WriteRaw("Binary", REG_BINARY, binary, sizeof(binary));
  const DWORD number = 7;
  WriteRaw("Number", REG_DWORD, &number, sizeof(number));
  // Nine characters: two texts of 3, each with its null, and the null that ends the list.
  const std::wstring multi(L"one\0two\0", 9);
  WriteRaw("Multi", REG_MULTI_SZ, multi.data(), static_cast<DWORD>(multi.size() * 2));
  const std::wstring expandable = L"%SystemRoot%\\system32";
  WriteRaw("Expandable", REG_EXPAND_SZ, expandable.c_str(),
           static_cast<DWORD>((expandable.size() + 1) * 2));
  const std::wstring japanese = L"\u30c6\u30b9\u30c8";
  WriteRaw("値の名前", REG_SZ, japanese.c_str(), static_cast<DWORD>((japanese.size() + 1) * 2));
  // With the terminator this takes 10002 bytes, enough to show a reader that cuts long values
  // short.
  const std::wstring longText(5000, L'x');
  WriteRaw("Long", REG_SZ, longText.c_str(), static_cast<DWORD>((longText.size() + 1) * 2));

  registry::Key key;
  ASSERT_EQ(registry::Key::Open(Root::kCurrentUser, path_, key), error::kSuccess);
  struct Case {
    std::string name;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"Unterminated", "no end"},
      {"TwoParts", "first"},
      {"OddSize", "A"},
      {"Expandable", "%SystemRoot%\\system32"},  // as written, not expanded
      {"値の名前", "テスト"},
      {"Long", std::string(5000, 'x')},
      {"Binary", std::nullopt},
      {"Number", std::nullopt},
      {"Multi", std::nullopt},
      {"Missing", std::nullopt},
  };
  // A value of another type and a missing value both give nullopt, which is not the same as an
  // empty text.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(key.ReadString(c.name), c.expected);
  }
}

TEST_F(RegistryWine, TextRoundTripsThroughTheLayerInJapanese) {
  registry::Key key;
  ASSERT_EQ(registry::Key::Create(Root::kCurrentUser, path_ + "\\日本語のキー", key),
            error::kSuccess);
  ASSERT_EQ(key.SetString("値の名前", "テスト"), error::kSuccess);
  ASSERT_EQ(key.SetExpandString("場所", "%TEMP%\\メロダン"), error::kSuccess);
  registry::Key again;
  ASSERT_EQ(registry::Key::Open(Root::kCurrentUser, path_ + "\\日本語のキー", again),
            error::kSuccess);
  EXPECT_EQ(again.ReadString("値の名前"), "テスト");
  EXPECT_EQ(again.ReadString("場所"), "%TEMP%\\メロダン");
  // The raw call looks for the real name. The round trip alone would also pass if the layer
  // garbled names in the same way when writing and reading.
  EXPECT_TRUE(RawKeyExists(path_ + "\\日本語のキー"));
}

TEST_F(RegistryWine, DeleteValueRemovesOneValueAndReportsAMissingOne) {
  registry::Key key;
  ASSERT_EQ(registry::Key::Create(Root::kCurrentUser, path_, key), error::kSuccess);
  ASSERT_EQ(key.SetString("Gone", "x"), error::kSuccess);
  ASSERT_EQ(key.SetString("Stays", "y"), error::kSuccess);
  EXPECT_EQ(key.DeleteValue("Gone"), error::kSuccess);
  EXPECT_FALSE(QueryRaw(path_, "Gone").has_value());
  EXPECT_TRUE(QueryRaw(path_, "Stays").has_value());
  // The second delete of the same name must report that the value is missing and not pass as
  // success.
  EXPECT_EQ(key.DeleteValue("Gone"), error::kFileNotFound);
}

TEST_F(RegistryWine, IsEmptyCountsTheDefaultValueAndSubkeys) {
  enum class Fill { kNothing, kDefaultValue, kNamedValue, kSubkey, kDeletedValue };
  const struct {
    Fill fill;
    bool empty;
  } cases[] = {{Fill::kNothing, true},
               {Fill::kDefaultValue, false},
               {Fill::kNamedValue, false},
               {Fill::kSubkey, false},
               {Fill::kDeletedValue, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.fill));
    // All cases use the same path, so each starts by clearing what the last one left. On the first
    // pass there is nothing to delete, which is why kFileNotFound is accepted too.
    const Error cleared = registry::DeleteTree(Root::kCurrentUser, path_);
    ASSERT_TRUE(cleared.Ok() || cleared == error::kFileNotFound) << cleared;
    registry::Key key;
    ASSERT_EQ(registry::Key::Create(Root::kCurrentUser, path_, key), error::kSuccess);
    switch (c.fill) {
      case Fill::kNothing:
        break;
      case Fill::kDefaultValue:
        // Even an empty text makes the default value exist, so the key no longer counts as empty.
        ASSERT_EQ(key.SetString("", ""), error::kSuccess);
        break;
      case Fill::kNamedValue:
        ASSERT_EQ(key.SetDword("n", 0), error::kSuccess);
        break;
      case Fill::kSubkey: {
        registry::Key sub;
        // The subkey's object goes at the end of this block but the subkey stays, so the count
        // cannot depend on an open handle.
        ASSERT_EQ(registry::Key::Create(Root::kCurrentUser, path_ + "\\Sub", sub), error::kSuccess);
        break;
      }
      case Fill::kDeletedValue:
        ASSERT_EQ(key.SetString("v", "x"), error::kSuccess);
        ASSERT_EQ(key.DeleteValue("v"), error::kSuccess);
        break;
    }
    EXPECT_EQ(key.IsEmpty(), c.empty);
  }
}

TEST_F(RegistryWine, OpenFindsOnlyKeysThatExistAndMakesNone) {
  registry::Key key;
  // path_ itself does not exist at this point either, so the checks below also show that a failed
  // open leaves no parent key behind.
  EXPECT_EQ(registry::Key::Open(Root::kCurrentUser, path_ + "\\Missing", key),
            error::kFileNotFound);
  EXPECT_FALSE(key.IsOpen());
  EXPECT_FALSE(registry::KeyExists(Root::kCurrentUser, path_ + "\\Missing"));
  EXPECT_FALSE(RawKeyExists(path_ + "\\Missing"));
  EXPECT_FALSE(RawKeyExists(path_)) << "not even the key above it";

  registry::Key made;
  ASSERT_EQ(registry::Key::Create(Root::kCurrentUser, path_ + "\\Missing", made), error::kSuccess);
  EXPECT_TRUE(registry::KeyExists(Root::kCurrentUser, path_ + "\\Missing"));
  // Keys are named without regard to case.
  EXPECT_TRUE(registry::KeyExists(Root::kCurrentUser, path_ + "\\MISSING"));
  EXPECT_EQ(registry::Key::Open(Root::kCurrentUser, path_ + "\\missing", key), error::kSuccess);
  EXPECT_TRUE(key.IsOpen());
  // Writing here shows that a key from Open can be changed and not only read.
  EXPECT_EQ(key.SetString("written", "through the opened key"), error::kSuccess);
  // Both objects name the same key although one was opened in lower case, so what one writes the
  // other reads.
  EXPECT_EQ(made.ReadString("written"), "through the opened key");
}

TEST_F(RegistryWine, DeleteTreeRemovesTheKeyWithEverythingBelowIt) {
  // The first path makes four levels in one call, and the next two add branches beside them.
  // Sibling lies outside Tree and has to survive. Each object closes its key at the end of its
  // turn, so none of these is open when the tree is deleted.
  for (const char* below : {"\\Tree\\A\\B\\C", "\\Tree\\A\\D", "\\Tree\\E", "\\Sibling"}) {
    registry::Key key;
    ASSERT_EQ(registry::Key::Create(Root::kCurrentUser, path_ + below, key), error::kSuccess);
    ASSERT_EQ(key.SetString("v", below), error::kSuccess);
  }
  EXPECT_EQ(registry::DeleteTree(Root::kCurrentUser, path_ + "\\Tree"), error::kSuccess);

  // Starts as true, so that only an answer from RegQuery can make the next check pass.
  bool found = true;
  const std::string output = RegQuery(path_ + "\\Tree", found);
  EXPECT_FALSE(found) << output;
  EXPECT_FALSE(RawKeyExists(path_ + "\\Tree"));
  EXPECT_FALSE(RawKeyExists(path_ + "\\Tree\\A\\B\\C"));
  EXPECT_TRUE(RawKeyExists(path_ + "\\Sibling"));
  EXPECT_TRUE(QueryRaw(path_ + "\\Sibling", "v").has_value());

  EXPECT_EQ(registry::DeleteTree(Root::kCurrentUser, path_ + "\\Tree"), error::kFileNotFound);
}

TEST_F(RegistryWine, AKeyDeletedUnderItsOpenHandleRefusesWrites) {
  registry::Key key;
  ASSERT_EQ(registry::Key::Create(Root::kCurrentUser, path_ + "\\Doomed", key), error::kSuccess);
  ASSERT_EQ(key.SetString("v", "x"), error::kSuccess);
  // key stays open across this delete, and the checks below use it as it is, without opening it
  // again.
  ASSERT_EQ(registry::DeleteTree(Root::kCurrentUser, path_ + "\\Doomed"), error::kSuccess);
  EXPECT_EQ(key.SetString("v", "y"), error::kKeyDeleted);
  EXPECT_EQ(key.SetDword("n", 1), error::kKeyDeleted);
  // ReadString has no way to return an error code, so the deleted key shows only as a value that
  // is not there.
  EXPECT_EQ(key.ReadString("v"), std::nullopt);
  // The key held the value v when it was deleted, yet it counts as empty now.
  EXPECT_TRUE(key.IsEmpty());
  EXPECT_FALSE(RawKeyExists(path_ + "\\Doomed")) << "the write must not have made it again";
}

TEST_F(RegistryWine, PathsThatWouldNameTheRootOrCutShortAreRefused) {
  // A key that must survive everything below: the root's own content.
  registry::Key sentinel;
  ASSERT_EQ(registry::Key::Create(Root::kCurrentUser, path_ + "\\Sentinel", sentinel),
            error::kSuccess);
  ASSERT_EQ(sentinel.SetString("alive", "yes"), error::kSuccess);

  // An empty path names the root itself, and the paths with a leading, trailing or double
  // backslash contain an empty part. A null character would end the path early: the last entry,
  // cut there, would be path_ itself, with the sentinel below it.
  const std::string paths[] = {"",
                               "\\",
                               "\\\\",
                               "\\Software",
                               "Software\\",
                               "Software\\\\MelodanTests",
                               std::string(1, '\0'),
                               std::string("\0Software", 9),
                               path_ + std::string("\0Other", 6)};
  for (const std::string& path : paths) {
    // PrintToString writes a null character as an escape, so the trace shows the whole path.
    SCOPED_TRACE(testing::PrintToString(path));
    EXPECT_EQ(registry::DeleteTree(Root::kCurrentUser, path), error::kInvalidParameter);
    registry::Key key;
    EXPECT_EQ(registry::Key::Create(Root::kCurrentUser, path, key), error::kInvalidParameter);
    EXPECT_EQ(registry::Key::Open(Root::kCurrentUser, path, key), error::kInvalidParameter);
    EXPECT_FALSE(key.IsOpen());
    EXPECT_FALSE(registry::KeyExists(Root::kCurrentUser, path));
  }
  // The error codes alone would not prove that nothing was touched, so the root's content and the
  // sentinel are looked up with the raw calls.
  EXPECT_TRUE(RawKeyExists("Software"));
  EXPECT_TRUE(RawKeyExists(path_ + "\\Sentinel"));
  EXPECT_TRUE(QueryRaw(path_ + "\\Sentinel", "alive").has_value());
}

TEST_F(RegistryWine, NamesAndTextsWithANullCharacterAreRefusedNotCut) {
  registry::Key key;
  ASSERT_EQ(registry::Key::Create(Root::kCurrentUser, path_, key), error::kSuccess);
  // Nine characters: "Name", a null and "Rest". Given as a plain literal, the string would already
  // end at the null.
  const std::string cutName("Name\0Rest", 9);
  EXPECT_EQ(key.SetString(cutName, "x"), error::kInvalidParameter);
  EXPECT_EQ(key.SetDword(cutName, 1), error::kInvalidParameter);
  EXPECT_EQ(key.SetString("Text", std::string("kept\0lost", 9)), error::kInvalidParameter);
  EXPECT_EQ(key.SetExpandString("Text", std::string("kept\0lost", 9)), error::kInvalidParameter);
  // A name or text cut at the null would have left a value under one of these two names.
  EXPECT_FALSE(QueryRaw(path_, "Name").has_value());
  EXPECT_FALSE(QueryRaw(path_, "Text").has_value());

  // Now a value exists under exactly the name that a cut would give, so a delete that cut the name
  // would remove it.
  ASSERT_EQ(key.SetString("Name", "stays"), error::kSuccess);
  EXPECT_EQ(key.DeleteValue(cutName), error::kInvalidParameter);
  EXPECT_TRUE(QueryRaw(path_, "Name").has_value());
}

TEST_F(RegistryWine, AKeyNeverOpenedRefusesEverything) {
  registry::Key key;
  EXPECT_EQ(key.SetString("a", "b"), error::kInvalidParameter);
  EXPECT_EQ(key.SetDword("a", 1), error::kInvalidParameter);
  EXPECT_EQ(key.DeleteValue("a"), error::kInvalidParameter);
  EXPECT_EQ(key.ReadString("a"), std::nullopt);
}

// ---------------------------------------------------------------------------------------------
// Shell links and special folders

class ShellLinkWine : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(apartment_.Initialized());
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    // Blanks and Japanese characters in the folder name put both into every link path the fixture
    // uses.
    folder_ = Narrow(temp) + "リンク テスト" + std::to_string(GetCurrentProcessId());
    ASSERT_TRUE(CreateDirectoryW(Wide(folder_).c_str(), nullptr));
    target_ = folder_ + "\\メロダン.exe";
    // Any file will do as the target: the link is only saved and loaded, never followed.
    const platform::win32::UniqueFile file(
        CreateFileW(Wide(target_).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
    ASSERT_TRUE(file.Valid());
  }
  void TearDown() override {
    // RemoveDirectoryW takes only an empty folder, so the files go first. Deleting a link that the
    // test never made just fails, and the result is ignored.
    for (const char* name : {"\\notepad.lnk", "\\メロダン.lnk", "\\メロダン.exe"}) {
      DeleteFileW(Wide(folder_ + name).c_str());
    }
    RemoveDirectoryW(Wide(folder_).c_str());
  }

  struct LoadedLink {
    std::string target;
    std::string workingFolder;
  };
  // The link read by a link object of its own, as the shell reads it when it is opened.
  static std::optional<LoadedLink> LoadLink(const std::string& path) {
    platform::win32::ComPtr<IShellLinkW> link;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                link.PutVoid()))) {
      return std::nullopt;
    }
    platform::win32::ComPtr<IPersistFile> file;
    // The file interface belongs to the same object as link, so what Load reads is what the calls
    // below return.
    if (FAILED(link.As(file)) || FAILED(file->Load(Wide(path).c_str(), STGM_READ))) {
      return std::nullopt;
    }
    wchar_t target[MAX_PATH] = {};
    wchar_t folder[MAX_PATH] = {};
    // SLGP_RAWPATH gives the target as it is stored, without expanding environment variables.
    if (FAILED(link->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH)) ||
        FAILED(link->GetWorkingDirectory(folder, MAX_PATH))) {
      return std::nullopt;
    }
    return LoadedLink{Narrow(target), Narrow(folder)};
  }

  // As a member it is constructed before SetUp runs and destroyed after TearDown, so COM is up on
  // this thread for the whole test.
  platform::system::ComApartment apartment_;
  std::string folder_;
  std::string target_;
};

TEST_F(ShellLinkWine, ASavedLinkLoadsWithItsTargetAndWorkingFolder) {
  wchar_t windows[MAX_PATH] = {};
  GetWindowsDirectoryW(windows, MAX_PATH);
  // One link has a plain target outside the test's folder; the other has Japanese characters in
  // its name, target and working folder.
  const struct {
    std::string link;
    std::string target;
    std::string workingFolder;
  } cases[] = {
      {folder_ + "\\notepad.lnk", Narrow(windows) + "\\notepad.exe", Narrow(windows)},
      {folder_ + "\\メロダン.lnk", target_, folder_},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link);
    ASSERT_EQ(shell::SaveLink(c.link, c.target, c.workingFolder), error::kSuccess);
    const auto loaded = LoadLink(c.link);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->target, c.target);
    EXPECT_EQ(loaded->workingFolder, c.workingFolder);
  }
}

TEST_F(ShellLinkWine, SavingIntoAMissingFolderFailsAndSaysWhy) {
  // Only the folder in between is missing. The target exists, so it cannot be the cause of the
  // failure.
  const std::string linkPath = folder_ + "\\missing\\メロダン.lnk";
  const Error result = shell::SaveLink(linkPath, target_, folder_);
  // The code a file written there directly would give.
  EXPECT_EQ(result, error::kPathNotFound);
  EXPECT_EQ(GetFileAttributesW(Wide(linkPath).c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(ShellLinkWithoutCom, AThreadWithoutComGetsNoLinkObject) {
  // The thread writes this and it is read only after join has returned, so no lock is needed.
  Error result;
  // A thread of its own: the test program's main thread may have COM from an earlier test.
  std::thread([&result] {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    result = shell::SaveLink(Narrow(temp) + "never.lnk", "C:\\windows\\notepad.exe", "C:\\");
  }).join();
  EXPECT_EQ(result, error::kClassNotRegistered);
}

TEST(SpecialFolders, EachIsAnExistingFolderAsTheShellsItemListNamesIt) {
  const platform::system::ComApartment apartment;
  // Each folder of the layer is paired with the CSIDL number by which the shell knows it, so that
  // both routes can be asked for the same one.
  const struct {
    shell::SpecialFolder folder;
    int id;
  } cases[] = {{shell::SpecialFolder::kDesktop, CSIDL_DESKTOP},
               {shell::SpecialFolder::kPrograms, CSIDL_PROGRAMS},
               {shell::SpecialFolder::kStartUp, CSIDL_STARTUP},
               {shell::SpecialFolder::kSendTo, CSIDL_SENDTO}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    const auto path = shell::SpecialFolderPath(c.folder);
    ASSERT_TRUE(path.has_value());
    ASSERT_FALSE(path->empty());
    // The path ends without a backslash, so a file name has to be added with one in front.
    EXPECT_NE(path->back(), '\\');
    const DWORD attributes = GetFileAttributesW(Wide(*path).c_str());
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES) << *path;
    EXPECT_NE(attributes & FILE_ATTRIBUTE_DIRECTORY, 0u) << *path;

    // The older route through the shell's item list gives the same folder.
    ITEMIDLIST* list = nullptr;
    ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, c.id, &list), S_OK);
    wchar_t byList[MAX_PATH] = {};
    const BOOL named = SHGetPathFromIDListW(list, byList);
    // The list was allocated by the shell and is ours to free. That comes before the check of
    // named, because a failed ASSERT leaves the test at once.
    CoTaskMemFree(list);
    ASSERT_TRUE(named);
    EXPECT_EQ(*path, Narrow(byList));
  }
}

// ---------------------------------------------------------------------------------------------
// Opening and the restart prompt

TEST(ShellOpen, AMissingFileIsNotOpened) {
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  EXPECT_FALSE(shell::Open(Narrow(temp) + "melodan-no-such-file.txt", ""));
  EXPECT_FALSE(shell::Open(Narrow(temp) + "melodan-no-such-program.exe", "/quiet"));
}

TEST(ShellOpen, AProgramStartsWithItsParameters) {
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  // The blanks in the name make the quotes around it in the command below necessary.
  const std::string out = Narrow(temp) + "melodan opened " + std::to_string(GetCurrentProcessId());
  // A file left by an earlier run with the same process id would make the test pass before the
  // program had done anything.
  DeleteFileW(Wide(out).c_str());
  // cmd.exe writes its parameter to the file and ends: nothing stays behind.
  ASSERT_TRUE(shell::Open("cmd.exe", "/c echo opened>\"" + out + "\""));
  DWORD attributes = INVALID_FILE_ATTRIBUTES;
  // The file may appear some time after Open has returned, so it is looked for up to 200 times, 50
  // ms apart: 10 seconds at most.
  for (int i = 0; i < 200 && attributes == INVALID_FILE_ATTRIBUTES; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    attributes = GetFileAttributesW(Wide(out).c_str());
  }
  EXPECT_NE(attributes, INVALID_FILE_ATTRIBUTES) << "the program did not write " << out;
  // cmd may still hold the file for a moment after it appeared.
  for (int i = 0; i < 100 && !DeleteFileW(Wide(out).c_str()); ++i) {
    // After 100 tries, about 5 seconds, a file that still cannot be deleted is left where it is,
    // and the test does not fail for it.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

TEST(RestartPrompt, TheShellExportsItUnderItsNumber) {
  // Only looked up: shown, it would wait for a user and might restart the machine.
  const platform::win32::UniqueModule shell32(LoadLibraryW(L"shell32.dll"));
  ASSERT_TRUE(shell32.Valid());
  using RestartDialogEntry = int(WINAPI*)(HWND, LPCWSTR, DWORD);
  // Both 59 and the 65000 below fit into the 16 bits of an export ordinal, so the null expected
  // from the second lookup means that nothing is exported there, not that the number was cut.
  EXPECT_NE(platform::win32::ProcAddressByOrdinal<RestartDialogEntry>(shell32.Get(), 59), nullptr);
  // The number reaches the lookup as a number, not as the address of a name.
  EXPECT_EQ(platform::win32::ProcAddressByOrdinal<RestartDialogEntry>(shell32.Get(), 65000),
            nullptr);
}

}  // namespace
