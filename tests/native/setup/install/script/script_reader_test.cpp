// Reading the script through the settings-file reader.

#include "setup/install/script/script_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "setup/install/script/start_values.h"
#include "tests/native/setup/install/script/script_values.h"

namespace {

using namespace setup;
using script_test::AllTicked;
using script_test::SampleFolders;
using script_test::ScriptValues;

// Tests how script values reach their callers. The first test puts a recording function behind
// BindIniReader and lets ReadStartValues drive it, then inspects the recorded arguments; the
// second reads numbered keys from an in-memory script through ReadNumberedValues and ReadNumbered
// and holds the two results against each other.
TEST(SetupScriptReader, BindsASettingsFileReaderToTheScriptWithAnEmptyDefault) {
  struct Call {
    std::string section, key, def, file;
  };
  std::vector<Call> calls;
  // Captures the list by reference, so calls has to outlive every use of the reader bound to this
  // function. Answering for "Setup" alone leaves all other settings empty.
  auto readIni = [&calls](const std::string& section, const std::string& key,
                          const std::string& def, const std::string& file) {
    calls.push_back({section, key, def, file});
    return std::string(key == "Setup" ? "Viewer" : "");
  };
  const ScriptReader read = BindIniReader(readIni, "C:\\TEMP\\SETUP.INI");
  const StartValues values = ReadStartValues(read);
  EXPECT_EQ(values.setupTitle, "Viewer");
  // Stops the test here when nothing was read, since front() on an empty vector is undefined.
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front().section, "Title");
  EXPECT_EQ(calls.front().key, "Setup");
  for (const Call& call : calls) {
    EXPECT_EQ(call.def, "");
    EXPECT_EQ(call.file, "C:\\TEMP\\SETUP.INI");
  }
}

TEST(SetupScriptReader, NumberedKeysAreReadInTheirRangeEitherWay) {
  // File2 is empty and File04 has a leading zero: neither may turn up in a result, and a gap must
  // not end the reading, so 1 is followed by 3.
  const ScriptValues record(
      "[DeleteFile]\n"
      "File0=zero\nFile1=one\nFile2=\nFile3=three\nFile04=leading zero\nFile5=five\n"
      "File20=twenty\nFile21=twenty-one\nFile101=hundred and one\nFile102=beyond\n");
  using Order = KeyOrder;
  const struct {
    KeyRange range;
    Order order;
    std::vector<int> numbers;
  } cases[] = {
      {{1, 20}, Order::kAscending, {1, 3, 5, 20}},
      {{1, 20}, Order::kDescending, {20, 5, 3, 1}},
      {{1, 101}, Order::kAscending, {1, 3, 5, 20, 21, 101}},
      {{1, 101}, Order::kDescending, {101, 21, 20, 5, 3, 1}},
      {{2, 4}, Order::kAscending, {3}},  // File04 is no number 4
      {{5, 5}, Order::kDescending, {5}},
      {{6, 19}, Order::kAscending, {}},
      {{20, 1}, Order::kAscending, {}},
      {{20, 1}, Order::kDescending, {}},
  };
  // The bounds are inclusive, as {5, 5} yields 5. A reversed range such as {20, 1} is empty in
  // both orders and is not read backwards.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.range.first << ".." << c.range.last
                                    << (c.order == Order::kAscending ? " up" : " down"));
    const std::vector<NumberedValue> values =
        ReadNumberedValues(record.Reader(), "DeleteFile", "File", c.range, c.order);
    const std::vector<std::string> plain =
        ReadNumbered(record.Reader(), "DeleteFile", "File", c.range, c.order);
    std::vector<int> numbers;
    for (const NumberedValue& v : values) {
      numbers.push_back(v.number);
      // Looks the value up again under its reported number, which ties number and text together
      // even when the order is descending.
      EXPECT_EQ(v.value, record.Read("DeleteFile", NumberedKey("File", v.number)));
    }
    EXPECT_EQ(numbers, c.numbers);
    // Equal sizes are required before the loop below indexes both lists with the same counter.
    ASSERT_EQ(plain.size(), values.size());
    for (std::size_t i = 0; i < plain.size(); ++i) EXPECT_EQ(plain[i], values[i].value);
  }
}

}  // namespace
