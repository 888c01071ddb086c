/*
 * Checks a setup script and gathers what is wrong with it as findings, and holds the path and
 * macro helpers for that work. CheckScript reads the file and passes its bytes to
 * CheckScriptBytes, which lays out the lines, builds a CheckContext over them, runs CheckValues
 * and CheckInstall on it and sorts the findings last. Fixed placeholder folders stand in for the
 * real ones, and ShownPath turns them back into macros for messages. The macro checks all start
 * from the bracketed tokens of a value and differ in which tokens they report and how severely.
 */
#include "setup/package/script_check.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/core/error.h"
#include "platform/core/text.h"
#include "platform/files/file_system.h"
#include "platform/files/whole_file.h"
#include "setup/package/check_context.h"
#include "setup/util/strutil.h"

namespace setup::package {

namespace {

constexpr std::string_view kTarget = "T:\\@App\\";
constexpr std::string_view kProgramFiles = "P:\\@Prg";
constexpr std::string_view kWindows = "W:\\@Win";
constexpr std::string_view kSystem = "S:\\@Sys";
constexpr std::string_view kTemp = "M:\\@Tmp\\";

// The placeholders with a trailing backslash and the macros they stand for.
constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kShown = {{
    {"T:\\@App", "(App)"},
    {"P:\\@Prg", "(Prg)"},
    {"W:\\@Win", "(Win)"},
    {"S:\\@Sys", "(Sys)"},
    {"M:\\@Tmp", "(Tmp)"},
}};

// A script larger than this is no setup script; reading it would only cost memory.
constexpr std::uint64_t kLargestScript = 16u << 20;

bool IsAsciiLetters(std::string_view text) {
  // The empty text is refused, so "()" is no token. The ranges are spelt out so that the answer
  // does not depend on the locale.
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  });
}

// Every "(letters)" token of a value, letters only, at most six of them.
std::vector<std::string> BracketTokens(std::string_view value) {
  std::vector<std::string> tokens;
  // Goes on just after the opening bracket, not after the closing one, so a stray bracket hides
  // nothing: "((App)" fails at its first bracket and yields "(App)" at its second.
  for (std::size_t open = value.find('('); open != std::string_view::npos;
       open = value.find('(', open + 1)) {
    const std::size_t close = value.find(')', open + 1);
    if (close == std::string_view::npos) break;
    const std::string_view inner = value.substr(open + 1, close - open - 1);
    if (inner.size() <= 6 && IsAsciiLetters(inner)) {
      tokens.emplace_back(value.substr(open, close - open + 1));
    }
  }
  return tokens;
}

std::vector<std::string_view> RunMacros() {
  return std::vector<std::string_view>(kRunMacros.begin(), kRunMacros.end());
}

// Keeps the order of first appearance, so a token repeated in one value is reported once.
void AddOnce(std::vector<std::string>& list, std::string text) {
  if (std::find(list.begin(), list.end(), text) == list.end()) list.push_back(std::move(text));
}

// Accepts both kinds of slash: "in/setup.ini" gives "in", a bare file name gives ".", and
// "\setup.ini" keeps its root "\".
std::string FolderOfScript(std::string_view path) {
  const std::size_t separator = path.find_last_of("\\/");
  if (separator == std::string_view::npos) return ".";
  if (separator == 0) return std::string(path.substr(0, 1));
  return std::string(path.substr(0, separator));
}

}  // namespace

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  // An empty `from` is found at every position, and the loop would never end.
  if (from.empty()) return;
  // Resumes behind the inserted text, so a replacement that contains `from` is not replaced again:
  // "a" to "aa" turns "aba" into "aabaa".
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

std::string ErrorText(platform::Error code) {
  // Trailing line breaks and blanks are cut so that the message can end a finding's sentence. If
  // nothing is left, code 5 reads "error 5".
  std::string text = platform::fs::SystemMessage(code);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
    text.pop_back();
  }
  if (text.empty()) text = "error " + std::to_string(code.Code());
  return text;
}

// Constants rather than this machine's folders, so that IsUnderTarget, ExistsBeforeTheRun and
// ShownPath can recognise them in an expanded path.
MacroFolders PlaceholderFolders() {
  MacroFolders folders;
  folders.target = kTarget;
  folders.programFiles = kProgramFiles;
  folders.windows = kWindows;
  folders.system = kSystem;
  folders.temp = kTemp;
  return folders;
}

std::string ShownPath(std::string_view expanded) {
  std::string shown(expanded);
  // Whole placeholders go before the bare drives below. "W:\@Win\a.dll" becomes "(Win)\a.dll" and
  // "W:\data" becomes "(Boo)\data"; the other way round, the first would end up as
  // "(Boo)\@Win\a.dll".
  for (const auto& [placeholder, macro] : kShown) ReplaceAll(shown, placeholder, macro);
  // The drives of the Windows and the target folder, "(Boo)" and "(Set)".
  if (shown.starts_with("W:\\")) shown.replace(0, 3, "(Boo)\\");
  if (shown.starts_with("T:\\")) shown.replace(0, 3, "(Set)\\");
  return shown;
}

// For comparing only, since Windows paths ignore case; messages use the text as written.
std::string Folded(std::string_view path) { return MapString(path, kLcmapUppercase); }

bool IsUnderTarget(std::string_view expanded) {
  // kTarget ends in a backslash, which keeps a neighbour such as "T:\@Apple" from counting as a
  // folder below it.
  return Folded(AddBackslash(expanded, "B")).starts_with(Folded(kTarget));
}

bool ExistsBeforeTheRun(std::string_view folder) {
  const std::string folded = Folded(AddBackslash(folder, "B"));
  // The root of a drive, such as "C:\", needs no creating.
  if (folded.size() == 3 && folded[1] == ':' && folded[2] == '\\') return true;
  for (const std::string_view root : {kTarget, kProgramFiles, kWindows, kSystem, kTemp}) {
    // Both sides take the same two calls because some of the constants end in a backslash and
    // others do not. Only the folders themselves match, not those below them.
    if (folded == Folded(AddBackslash(root, "B"))) return true;
  }
  return false;
}

bool IsFullPath(std::string_view expanded) {
  // Covers network paths and paths from the current drive's root alike. "C:data" is not full, as
  // it depends on that drive's current folder.
  if (expanded.starts_with('\\')) return true;
  return expanded.size() >= 3 && expanded[1] == ':' && expanded[2] == '\\';
}

// Unlike FolderOfScript, keeps the closing backslash and splits at backslashes alone:
// "(App)\bin\a.dll" gives "(App)\bin\", and "a.dll" gives an empty text.
std::string FolderOf(std::string_view path) {
  const std::size_t separator = path.rfind('\\');
  if (separator == std::string_view::npos) return {};
  return std::string(path.substr(0, separator + 1));
}

// With "(App)" in `known`, "(app)" gives "(App)". An empty answer means either that the token is
// spelt exactly right or that it resembles nothing known, so callers who must tell these apart
// test for the exact name too.
std::string SameInAnotherCase(std::string_view token, const std::vector<std::string_view>& known) {
  const std::string folded = Folded(token);
  for (const std::string_view name : known) {
    if (name != token && Folded(name) == folded) return std::string(name);
  }
  return {};
}

std::vector<std::string> MistypedMacros(std::string_view value) {
  std::vector<std::string> found;
  for (const std::string& token : BracketTokens(value)) {
    if (!SameInAnotherCase(token, RunMacros()).empty()) AddOnce(found, token);
  }
  return found;
}

// Takes both exact and miscased macros, where MistypedMacros takes the miscased alone. Other
// bracketed words are left out as ordinary text.
std::vector<std::string> AnyMacros(std::string_view value) {
  std::vector<std::string> found;
  for (const std::string& token : BracketTokens(value)) {
    const std::vector<std::string_view> macros = RunMacros();
    const bool exact = std::find(macros.begin(), macros.end(), token) != macros.end();
    if (exact || !SameInAnotherCase(token, macros).empty()) AddOnce(found, token);
  }
  return found;
}

CheckContext::CheckContext(std::string_view bytes, const ScriptLayout& layout,
                           std::vector<std::string> disks, std::vector<Finding>& findings)
    : layout(layout),
      read(ScriptBytesReader(std::string(bytes))),
      document(std::string(bytes)),
      disks(std::move(disks)),
      findings(findings) {}

void CheckContext::Add(Severity severity, int line, std::string text) {
  findings.push_back({severity, line, std::move(text)});
}

// `at` is a byte offset into the key's UTF-8 value. Where ValueColumn finds no column it gives 0,
// and the finding is still added.
void CheckContext::AddAt(Severity severity, std::string_view section, std::string_view key,
                         std::size_t at, std::string text) {
  const int line = Line(section, key);
  findings.push_back({severity, line, std::move(text), ValueColumn(line, at)});
}

int CheckContext::ValueColumn(int line, std::size_t at) const {
  // Line numbers start at 1, so 0 and numbers past the layout have no column.
  if (line < 1 || static_cast<std::size_t>(line) > layout.lines.size()) return 0;
  const platform::profile::ProfileLine& text = layout.lines[static_cast<std::size_t>(line) - 1];
  const std::string_view value = platform::profile::StripQuotes(text.value);
  // The checks see the value in UTF-8; the column counts the line's Shift-JIS bytes.
  const std::string utf8 = platform::text::SjisToUtf8(value);
  if (at >= utf8.size()) return 0;
  // Converting the part before `at` back gives its length in the line's own bytes. After one
  // hiragana letter, `at` is 3 in UTF-8 but the Shift-JIS offset is 2.
  const std::size_t byte = platform::text::Utf8ToSjis(utf8.substr(0, at)).size();
  return byte < value.size() ? ColumnOf(text, value.substr(byte)) : 0;
}

void CheckContext::NoMacrosIn(std::string_view section, std::string_view key,
                              std::string_view value, std::string_view where, std::size_t at) {
  for (const std::string& macro : AnyMacros(value)) {
    // `value` may be a part of the key's value that starts at `at`: a macro at 4 in a part
    // starting at 10 is reported at 14.
    AddAt(Severity::kWarning, section, key, at + value.find(macro),
          macro + " stays as written: no macro is replaced in " + std::string(where));
  }
}

void CheckContext::MacrosSpelt(std::string_view section, std::string_view key,
                               std::string_view value, std::size_t at) {
  for (const std::string& token : MistypedMacros(value)) {
    AddAt(Severity::kWarning, section, key, at + value.find(token),
          token + " is no macro (macros are case-sensitive) and stays as written; did you mean " +
              SameInAnotherCase(token, RunMacros()) + "?");
  }
}

void CheckContext::MacrosInDestination(std::string_view section, std::string_view key,
                                       std::string_view path, std::size_t at) {
  const std::vector<std::string_view> macros = RunMacros();
  // A miscased macro anywhere in the path is an error here, not the warning of MacrosSpelt,
  // because files would land in the wrong folder.
  for (const std::string& token : MistypedMacros(path)) {
    AddAt(Severity::kError, section, key, at + path.find(token),
          token + " is no macro (macros are case-sensitive): SETUP takes it for the name of a " +
              "folder below wherever it runs; did you mean " + SameInAnotherCase(token, macros) +
              "?");
  }
  const std::vector<std::string> tokens = BracketTokens(path);
  // An unknown token matters only at the very start, where a macro would name the base folder.
  // "(Foo)\bin" is reported, "data(x)\bin" is not.
  if (tokens.empty() || !path.starts_with(tokens.front())) return;
  const std::string& first = tokens.front();
  if (std::find(macros.begin(), macros.end(), first) != macros.end()) return;
  if (!SameInAnotherCase(first, macros).empty()) return;  // told above
  AddAt(Severity::kError, section, key, at,
        first + " is no macro: SETUP takes the path as it is, a folder named " + first +
            " below wherever it runs");
}

std::vector<Finding> CheckScriptBytes(std::string_view bytes, const CheckInput& input) {
  std::vector<Finding> findings;
  const ScriptLayout layout = ReadLayout(bytes, findings);
  // In any other encoding the values are not checked, and only what ReadLayout found is returned.
  if (layout.encoding == ScriptEncoding::kShiftJis || layout.encoding == ScriptEncoding::kUtf8) {
    std::vector<std::string> disks = input.sourceFolders;
    // A files folder replaces the source folders altogether; with neither given, the script's own
    // folder is searched.
    if (!input.filesFolder.empty()) disks = {input.filesFolder};
    if (disks.empty()) disks.push_back(FolderOfScript(input.scriptPath));
    CheckContext context(bytes, layout, std::move(disks), findings);
    context.filesFolder = !input.filesFolder.empty();
    CheckValues(context);
    CheckInstall(context);
  }
  SortFindings(findings);
  return findings;
}

std::vector<Finding> CheckScript(const CheckInput& input) {
  std::string bytes;
  const platform::Error read = platform::fs::ReadAll(input.scriptPath, bytes, kLargestScript);
  if (read.Failed()) {
    return {{Severity::kError, 0, "cannot read the script: " + ErrorText(read)}};
  }
  return CheckScriptBytes(bytes, input);
}

std::vector<QuotedLine> QuoteLines(std::string_view bytes) {
  // ReadLayout needs a list for its findings, but only the lines are wanted here.
  std::vector<Finding> ignored;
  const ScriptLayout layout = ReadLayout(bytes, ignored);
  std::vector<QuotedLine> quoted;
  for (const platform::profile::ProfileLine& line : layout.lines) {
    quoted.push_back({line.number, layout.TextOf(line.number),
                      layout.sectionOfLine[static_cast<std::size_t>(line.number) - 1]});
  }
  return quoted;
}

}  // namespace setup::package
