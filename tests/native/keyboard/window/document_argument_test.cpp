// The document named on the command line, quoted or not.

#include "keyboard/window/document_argument.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(DocumentArgument, QuotedUnquotedAndWithBlanks) {
  const std::set<std::string> files = {"C:\\My Records\\take 1.txt", "take.txt"};
  const auto isFile = [&files](const std::string& path) { return files.count(path) > 0; };
  struct Case {
    const char* text;
    const char* document;
  };
  const Case cases[] = {
      {"", ""},
      {"   ", ""},
      {"take.txt", "take.txt"},
      {"\"C:\\My Records\\take 1.txt\"", "C:\\My Records\\take 1.txt"},
      {"  \"C:\\My Records\\take 1.txt\"  extra", "C:\\My Records\\take 1.txt"},
      {"C:\\My Records\\take 1.txt", "C:\\My Records\\take 1.txt"},  // unquoted, with blanks
      {"C:\\My Records\\take 1.txt  ", "C:\\My Records\\take 1.txt"},
      {"take.txt other.txt", "take.txt"},  // not one file: the first word
      {"missing.txt", "missing.txt"},      // named all the same: reading it reports the error
      {"\"unclosed name.txt", "unclosed name.txt"},
      {"\"\"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(melodan::DocumentArgument(c.text, isFile), c.document) << "[" << c.text << "]";
  }
}

}  // namespace
