#pragma once
// The lexical pass of the script checker: the script's lines as the settings-file reader splits
// them, which line gives the value of each section and key, and what the lines themselves get
// wrong: bytes that are no Shift-JIS, a file in another encoding, sections and keys that the
// program never reads (unknown, misspelt, numbered beyond their range or with leading zeros,
// repeated), lines the reader ignores. Values are judged elsewhere, as the program reads them.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/profile_document.h"
#include "setup/package/script_findings.h"

namespace setup::package {

enum class ScriptEncoding {
  kShiftJis,
  kUtf8,      // no byte-order mark, but every byte above 0x7F is part of UTF-8
  kUtf8Mark,  // begins with the UTF-8 byte-order mark
  kUtf16,     // begins with a UTF-16 byte-order mark, or is mostly zero bytes
};

// The encoding of a text file by its bytes: Shift-JIS unless they say otherwise.
ScriptEncoding EncodingOf(std::string_view bytes);

struct ScriptLayout {
  ScriptEncoding encoding = ScriptEncoding::kShiftJis;
  std::vector<platform::profile::ProfileLine> lines;  // views into the bytes given
  std::vector<std::string> sectionOfLine;  // by line number - 1: the section the line lies in
  // The line that gives the value of a key: the first line of that name in the first section of
  // its name, as the reader takes it; by the program's names ("CopyFile", "File7").
  std::map<std::string, int> keyLines;

  int LineOf(std::string_view section, std::string_view key) const;
  // The line's text as UTF-8 (empty for 0 or a line that does not exist).
  std::string TextOf(int line) const;
};

// The column (from 1, in bytes) where `part`, a view into the line's text, begins; 0 when it is
// empty or no part of the line.
int ColumnOf(const platform::profile::ProfileLine& line, std::string_view part);

// Splits the file and adds what the lines get wrong to `findings`. For a file with a byte-order
// mark nothing but that is judged: its lines are not the ones the program's Shift-JIS world sees.
ScriptLayout ReadLayout(std::string_view bytes, std::vector<Finding>& findings);

}  // namespace setup::package
