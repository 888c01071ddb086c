// The integers of a script.

#include "setup/install/script/script_integer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/native/setup/install/script/script_values.h"

namespace {

using namespace setup;
using script_test::AllTicked;
using script_test::SampleFolders;
using script_test::ScriptValues;

// Runs one table of texts through ParseScriptInteger, covering decimal and $ hexadecimal forms,
// the limits of 32 bits and malformed input. A result of 0 is ambiguous by design of the table:
// "0" and "abc" both give it.
TEST(SetupScriptIntegers, DecimalOrHexadecimalAndZeroForAnythingElse) {
  const struct {
    const char* text;
    std::int32_t number;
  } cases[] = {
      {"0", 0},
      {"400", 400},
      {"   12", 12},
      {"-1", -1},
      {"+7", 7},
      {" -5", -5},
      {"$10", 16},
      {"$ff", 255},
      {"-$10", -16},
      {"$0000000FF", 255},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"$7FFFFFFF", 2147483647},
      {"$FFFFFFFF", -1},  // stored as the double word FFFFFFFF
      {"$80000000", -2147483647 - 1},
      // Too large for 32 bits: no integer.
      {"2147483648", 0},
      {"-2147483649", 0},
      {"4294967295", 0},
      {"$100000000", 0},
      {"99999999999999999999999999", 0},
      // No integer.
      {"", 0},
      {"abc", 0},
      {"12abc", 0},
      {"1 ", 0},
      {"$", 0},
      {"-", 0},
      {"- 5", 0},
      {"$-1", 0},
      {"0x10", 0},
      {"1.5", 0},
      {"\t5", 0},
      {"１２", 0},  // full-width digits
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Hexadecimal may fill all 32 bits and wraps to a negative number, so $FFFFFFFF is -1, while
    // the same amount in decimal, 4294967295, gives 0. Leading spaces pass; a trailing space or a
    // tab does not.
    EXPECT_EQ(ParseScriptInteger(c.text), c.number);
  }
}

}  // namespace
