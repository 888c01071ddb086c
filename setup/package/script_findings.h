#pragma once
// What the script checker says about a setup script: findings with the line they are about, and
// their two printed forms (for people, grouped by section with the line quoted; and one line per
// finding in the compilers' "file:line:column: error: text" form). Texts are UTF-8 English; the
// quoted lines are the script's own, converted from Shift-JIS.

#include <string>
#include <string_view>
#include <vector>

namespace setup::package {

enum class Severity {
  kNote,     // how the reader takes something that works, spelled otherwise than usual
  kWarning,  // the run does something defined that is probably not what the writer meant
  kError,    // the run will not do what the script says (an entry lost, a file missing ...)
};

struct Finding {
  Severity severity = Severity::kWarning;
  int line = 0;  // from 1; 0 = the whole file
  std::string text;
  // The byte of the line (Shift-JIS, from 1) the finding is about: the key, the value or a tag
  // or macro within it; 0 when it is about the line as a whole.
  int column = 0;
};

// "error", "warning" or "note".
std::string_view SeverityName(Severity severity);

struct FindingCounts {
  int errors = 0;
  int warnings = 0;
  int notes = 0;
};
FindingCounts CountFindings(const std::vector<Finding>& findings);

// Sorted by line (whole-file findings first), keeping the order of findings on the same line.
void SortFindings(std::vector<Finding>& findings);

// One line per finding: "FILE:LINE:COLUMN: error: TEXT" where it is about one place of the line,
// "FILE:LINE: error: TEXT" about the line, "FILE: error: TEXT" about the whole file.
std::string FormatBrief(std::string_view file, const std::vector<Finding>& findings);

// A line of the script for the report: its number, its text (UTF-8) and the section it lies in
// ("" before the first section header).
struct QuotedLine {
  int number = 0;
  std::string text;
  std::string section;
};

// For people: a summary line, then the findings under the section their line lies in, the
// line's text quoted below its findings. `lines` gives the texts (by number; missing ones are not
// quoted).
std::string FormatForPeople(std::string_view file, const std::vector<Finding>& findings,
                            const std::vector<QuotedLine>& lines);

}  // namespace setup::package
