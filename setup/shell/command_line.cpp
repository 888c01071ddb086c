#include "setup/shell/command_line.h"

#include <algorithm>
#include <array>

namespace setup {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

// A switch starts at `at`, bare or quoted ("/D=C:\My Folder").
bool StartsSwitch(std::string_view text, std::size_t at) {
  return text[at] == '/' || (text[at] == '"' && at + 1 < text.size() && text[at + 1] == '/');
}

// At a blank: the next text after the blanks is a switch.
bool SwitchFollows(std::string_view text, std::size_t at) {
  const std::size_t next = text.find_first_not_of(" \t", at);
  return next != std::string_view::npos && StartsSwitch(text, next);
}

// Reads the text from `at`: a quoted part without its quotes, or up to the next blank
// (`toNextSwitch`: up to the next " /", since no path holds a "/"), trailing blanks dropped.
std::string ReadValue(std::string_view text, std::size_t& at, bool toNextSwitch) {
  std::string value;
  if (at < text.size() && text[at] == '"') {
    const std::size_t close = text.find('"', at + 1);
    const std::size_t end = close == std::string_view::npos ? text.size() : close;
    value = text.substr(at + 1, end - at - 1);
    at = close == std::string_view::npos ? text.size() : close + 1;
    return value;
  }
  const std::size_t start = at;
  while (at < text.size() && !(IsBlank(text[at]) && (!toNextSwitch || SwitchFollows(text, at)))) {
    ++at;
  }
  value = text.substr(start, at - start);
  while (!value.empty() && IsBlank(value.back())) value.pop_back();
  return value;
}

struct DisplaySwitch {
  std::string_view name;
  Display display;
};

// The spellings deployment tools send to other installers, where they mean the same.
constexpr std::array<DisplaySwitch, 8> kDisplaySwitches = {{
    {"S", Display::kSilent},
    {"VERYSILENT", Display::kSilent},
    {"QUIET", Display::kSilent},
    {"Q", Display::kSilent},
    {"QN", Display::kSilent},
    {"PASSIVE", Display::kPassive},
    {"SILENT", Display::kPassive},
    {"QB", Display::kPassive},
}};

// The quieter display wins: /S with /PASSIVE shows nothing.
void TakeDisplay(CommandLine& line, Display display) {
  if (static_cast<int>(display) > static_cast<int>(line.display)) line.display = display;
}

// One switch at `at` (just after its "/"). False when it is not one of ours.
bool TakeSwitch(std::string_view text, std::size_t& at, CommandLine& line) {
  std::size_t nameEnd = at;
  while (nameEnd < text.size() && !IsBlank(text[nameEnd]) && text[nameEnd] != '=') ++nameEnd;
  const std::string name = Upper(text.substr(at, nameEnd - at));
  const bool hasValue = nameEnd < text.size() && text[nameEnd] == '=';
  at = nameEnd + (hasValue ? 1 : 0);
  if ((name == "D" || name == "DIR") && hasValue) {
    line.targetFolder = ReadValue(text, at, true);
    return !line.targetFolder.empty();
  }
  if (name == "LOG") {
    line.log = true;
    if (hasValue) line.logFile = ReadValue(text, at, true);
    return !hasValue || !line.logFile.empty();
  }
  if (hasValue) return false;
  for (const DisplaySwitch& candidate : kDisplaySwitches) {
    if (name == candidate.name) {
      TakeDisplay(line, candidate.display);
      return true;
    }
  }
  if (name == "NORESTART") {
    line.noRestart = true;
    return true;
  }
  if (name == "?") {
    line.usage = true;
    return true;
  }
  return name == "SUPPRESSMSGBOXES";  // our unattended runs show no box anyway
}

// The switch at `at` (its "/"), written bare or inside quotes ("/D=C:\My Folder"). False when
// it is not one of ours; `at` is then where its text ends.
bool TakeSwitchAt(std::string_view text, std::size_t& at, CommandLine& line) {
  if (text[at] == '"') {
    const std::size_t close = text.find('"', at + 1);
    const std::size_t end = close == std::string_view::npos ? text.size() : close;
    const std::string_view quoted = text.substr(at + 1, end - at - 1);
    at = close == std::string_view::npos ? text.size() : close + 1;
    std::size_t inside = 1;
    return TakeSwitch(quoted, inside, line) && inside == quoted.size();
  }
  ++at;
  return TakeSwitch(text, at, line);
}

}  // namespace

CommandLine ParseCommandLine(std::string_view text) {
  CommandLine line;
  bool haveRecord = false;
  std::size_t at = 0;
  while (at < text.size()) {
    if (IsBlank(text[at])) {
      ++at;
      continue;
    }
    const std::size_t start = at;
    if (StartsSwitch(text, at)) {
      if (!TakeSwitchAt(text, at, line)) {
        std::size_t end = std::max(at, start + 1);
        while (end < text.size() && !IsBlank(text[end])) ++end;
        line.error = std::string(text.substr(start, end - start));
        return line;
      }
      continue;
    }
    std::string argument = ReadValue(text, at, true);
    // "-S" looks like a switch to whoever typed it; taken for a path, the run would ask a person
    // that nobody is there to answer.
    if (haveRecord || argument.empty() || text[start] == '-') {
      line.error = std::string(text.substr(start, at - start));
      return line;
    }
    line.recordPath = std::move(argument);
    haveRecord = true;
  }
  return line;
}

std::string UsageText() {
  return "SETUP [/S | /PASSIVE] [/D=フォルダ] [/LOG[=ファイル]] [/NORESTART] [/?] "
         "[UNSETUP.INI]\r\r"
         "/S\t画面を表示せず，何も問わずにセットアップします（/VERYSILENT）．\r"
         "/PASSIVE\t進行状況だけを表示し，何も問わずに終了します（/SILENT）．\r"
         "/D=フォルダ\tセットアップフォルダ（/DIR=）．\r"
         "/LOG=ファイル\t処理の記録をファイルに書きます（省略時は一時フォルダの SETUP.LOG）．\r"
         "/NORESTART\tWindowsを再起動しません（終了コード 3010）．\r"
         "/?\tこの説明を表示します．\r\r"
         "終了コード：0 完了，3010 再起動が必要，1602 中断，1603 失敗，"
         "1618 他のセットアップが実行中，1619 iniファイル読み込み失敗，1639 コマンドライン誤り";
}

std::string DefaultLogFile(const std::string& tempFolder, bool uninstall) {
  std::string folder = tempFolder;
  if (!folder.empty() && folder.back() != '\\') folder += '\\';
  return folder + (uninstall ? "UNSETUP.LOG" : "SETUP.LOG");
}

}  // namespace setup
