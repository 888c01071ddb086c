/*
 * Counts, orders and prints findings. Neither printer sorts: both walk the list in the order
 * given, so SortFindings has to run before them. FormatForPeople opens a heading when the section
 * differs from that of the finding before, and quotes a line when the next finding is about
 * another one; in an unsorted list the same heading and line could come out several times.
 */
#include "setup/package/script_findings.h"

#include <algorithm>
#include <map>

namespace setup::package {

namespace {

std::string Plural(int count, std::string_view word) {
  // 0 takes the plural as well: "0 errors", "1 error", "2 errors".
  std::string text = std::to_string(count);
  text.append(" ").append(word);
  if (count != 1) text += 's';
  return text;
}

std::string Summary(std::string_view file, const FindingCounts& counts) {
  std::string text(file);
  text.append(": ");
  if (counts.errors == 0 && counts.warnings == 0 && counts.notes == 0) {
    return text.append("no findings\n");
  }
  text.append(Plural(counts.errors, "error")).append(", ");
  text.append(Plural(counts.warnings, "warning"));
  // Errors and warnings are printed even at zero, notes only when there are some: "0 errors, 2
  // warnings".
  if (counts.notes > 0) text.append(", ").append(Plural(counts.notes, "note"));
  return text.append("\n");
}

}  // namespace

std::string_view SeverityName(Severity severity) {
  switch (severity) {
    case Severity::kError:
      return "error";
    case Severity::kWarning:
      return "warning";
    case Severity::kNote:
      break;
  }
  return "note";
}

FindingCounts CountFindings(const std::vector<Finding>& findings) {
  FindingCounts counts;
  for (const Finding& finding : findings) {
    switch (finding.severity) {
      case Severity::kError:
        ++counts.errors;
        break;
      case Severity::kWarning:
        ++counts.warnings;
        break;
      case Severity::kNote:
        ++counts.notes;
        break;
    }
  }
  return counts;
}

void SortFindings(std::vector<Finding>& findings) {
  std::stable_sort(findings.begin(), findings.end(),
                   [](const Finding& a, const Finding& b) { return a.line < b.line; });
}

std::string FormatBrief(std::string_view file, const std::vector<Finding>& findings) {
  std::string out;
  for (const Finding& finding : findings) {
    out.append(file);
    if (finding.line > 0) out.append(":").append(std::to_string(finding.line));
    // A column without a line would read as a line number, so it needs both.
    if (finding.line > 0 && finding.column > 0) {
      out.append(":").append(std::to_string(finding.column));
    }
    out.append(": ").append(SeverityName(finding.severity)).append(": ");
    out.append(finding.text).append("\n");
  }
  return out;
}

std::string FormatForPeople(std::string_view file, const std::vector<Finding>& findings,
                            const std::vector<QuotedLine>& lines) {
  std::map<int, const QuotedLine*> byNumber;
  // The map points into `lines` and copies nothing; of two entries with the same number the later
  // one wins.
  for (const QuotedLine& line : lines) byNumber[line.number] = &line;

  std::string out = Summary(file, CountFindings(findings));
  bool first = true;
  std::string group;
  for (std::size_t i = 0; i < findings.size(); ++i) {
    const Finding& finding = findings[i];
    const auto found = byNumber.find(finding.line);
    const QuotedLine* line = found != byNumber.end() ? found->second : nullptr;
    std::string heading = "the whole file";
    if (finding.line > 0) {
      // A line that `lines` does not contain falls under this heading too, and is not quoted
      // below.
      heading = line == nullptr || line->section.empty() ? std::string("before the first section")
                                                         : "[" + line->section + "]";
    }
    if (first || heading != group) {
      out.append("\n").append(heading).append("\n");
      group = heading;
      first = false;
    }
    out.append("  ");
    if (finding.line > 0) out.append("line ").append(std::to_string(finding.line)).append(": ");
    out.append(SeverityName(finding.severity)).append(": ").append(finding.text).append("\n");
    // The line once, below the last of its findings.
    const bool lastOfLine = i + 1 == findings.size() || findings[i + 1].line != finding.line;
    if (line != nullptr && lastOfLine) out.append("      | ").append(line->text).append("\n");
  }
  return out;
}

}  // namespace setup::package
