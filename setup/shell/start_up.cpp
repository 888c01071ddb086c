#include "setup/shell/start_up.h"

#include <cstdint>

#include "platform/core/text.h"
#include "platform/files/file_system.h"
#include "platform/files/whole_file.h"
#include "platform/system/machine.h"
#include "setup/install/script/run_macros.h"
#include "setup/install/script/script_reader.h"
#include "setup/install/script/uninstall_record.h"
#include "setup/util/fileutil.h"
#include "setup/util/ini_file.h"
#include "setup/util/path_macro.h"
#include "setup/util/strutil.h"

namespace setup {

namespace {

namespace fs = platform::fs;
namespace machine = platform::machine;

constexpr std::string_view kFatalWindowsFolder = "【致命的エラー  →  Windowsフォルダ取得失敗】";
constexpr std::string_view kFatalSystemFolder =
    "【致命的エラー  →  WindowsSystemフォルダ取得失敗】";
constexpr std::string_view kFatalScript = "【致命的エラー  →  iniファイル読み込み失敗】";
constexpr std::string_view kCannotContinue =
    "セットアップ・アンセットアップ（アンインストール）は続行できません．";
constexpr std::string_view kUninstallMessage =
    "アンセットアップ（アンインストール）を行います．\r\r開始するには，"
    "「アンセットアップ開始（Ｓ）」を選択してください．\r";
constexpr std::string_view kRecordGoneMessage =
    "アンセットアップ（アンインストール）は既に行われています．\r";
constexpr std::string_view kPlainSetupMessage = "セットアップを行います．\r";
constexpr std::string_view kCloseOtherPrograms =
    "※　処理を開始する前に，必ずすべてのプログラムを終了させてください．";
constexpr std::string_view kScriptName = "SETUP.INI";
constexpr std::string_view kNoFolder = "Nothing";

// The path up to and including its last "\" or ":".
std::string FolderPartOf(const std::string& path) {
  const std::size_t end = path.find_last_of("\\:");
  return end == std::string::npos ? std::string() : path.substr(0, end + 1);
}

std::string InFolder(const std::string& folder, std::string_view name) {
  return RemoveBackslash(folder, "B") + "\\" + std::string(name);
}

// File names are the same whatever the case of their letters.
bool SamePath(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
    if (upper(a[i]) != upper(b[i])) return false;
  }
  return true;
}

void TakeMachineFolders(SharedValues& values, std::string& fatal) {
  values.sourceFolder = FolderPartOf(machine::ProgramPath());
  values.tempFolder = machine::TempFolder();
  if (values.tempFolder.empty()) values.tempFolder = values.sourceFolder;
  values.windowsFolder = machine::WindowsFolder();
  if (values.windowsFolder.empty()) fatal += std::string(kFatalWindowsFolder) + "\r";
  values.systemFolder = machine::SystemFolder();
  if (values.systemFolder.empty()) fatal += std::string(kFatalSystemFolder) + "\r";
  values.programFilesFolder = ProgramFilesFolderOf(values.windowsFolder);
}

// The record named on the command line is not there at all (file or path not found): an
// uninstall that has been made already, not a record that cannot be read. A record on a drive
// that is not there now (a removable disk taken out) is not gone: the program may be on it still.
bool RecordIsGone(const std::string& record) {
  std::uint32_t attributes = 0;
  const platform::Error found = fs::ReadAttributes(record, attributes);
  if (found != platform::error::kFileNotFound && found != platform::error::kPathNotFound) {
    return false;
  }
  if (record.size() < 2 || record[1] != ':') return true;
  return fs::ReadAttributes(record.substr(0, 2) + "\\", attributes).Ok();
}

// The working copy: the script (or the record) copied into the temporary folder. A copy left
// there by a run that never ended is deleted first, so that it can never stand in for the one
// this run was started with; a copy that fails is as fatal as a missing script. A record that is
// gone makes no copy and is no fatal start: `recordGone` tells.
void MakeWorkingCopy(SharedValues& values, std::string& fatal, bool& recordGone) {
  const bool setupMode = values.runMode == RunMode::kSetup;
  const std::string original =
      setupMode ? InFolder(values.sourceFolder, kScriptName) : values.firstArgument;
  values.scriptFile = InFolder(values.tempFolder, setupMode ? kScriptName : kRecordName);
  values.scriptIsOriginal = SamePath(original, values.scriptFile);
  if (!values.scriptIsOriginal) (void)DeleteFileForced(values.scriptFile);
  recordGone = !setupMode && RecordIsGone(original);
  if (recordGone) return;
  bool copyFailed = false;
  if (!values.scriptIsOriginal && (!setupMode || fs::FileExists(original))) {
    copyFailed = CopyFileForced(original, values.scriptFile).Failed();
  }
  if (copyFailed || !fs::FileExists(values.scriptFile)) fatal += std::string(kFatalScript) + "\r";
}

bool ScriptUnreadable(const std::string& fatal) {
  return fatal.find(kFatalScript) != std::string::npos;
}

std::string InitialFolder(const SharedValues& values, const StartValues& start) {
  std::string folder(kNoFolder);
  if (!values.programId.empty()) {
    folder = ReadIniString(values.programId, "Folder", kNoFolder,
                           InstalledProgramsFile(values.windowsFolder));
  }
  if (folder == kNoFolder) folder = start.defaultFolder;
  folder = ReplaceMacro(folder, kMacroPrg, values.programFilesFolder);
  folder = ReplaceMacro(folder, kMacroWin, values.windowsFolder);
  folder = ReplaceMacro(folder, kMacroSys, values.systemFolder);
  folder = ReplaceMacro(folder, kMacroBoo, values.windowsFolder.substr(0, 2) + "\\");
  return AddBackslash(folder, "B");
}

std::string SetupMessage(const StartValues& start) {
  std::string message;
  for (const std::string& line : start.topMessage) message += line + "\r";
  if (message == std::string(kTopMessageLines, '\r')) message = kPlainSetupMessage;
  return message;
}

// The readme's lines as the memo shows them; a line break is CR LF, LF or CR alone.
std::vector<std::string> ReadmeLines(const std::string& path) {
  std::string bytes;
  if (platform::fs::ReadAll(path, bytes).Failed()) return {};
  const std::string text = platform::text::SjisToUtf8(bytes);
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\r' && c != '\n') {
      line += c;
      continue;
    }
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    lines.push_back(std::move(line));
    line.clear();
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

void OfferReadme(const SharedValues& values, const StartValues& start, StartOutcome& outcome) {
  outcome.state = StartState::kReady;
  if (start.readmeFile.empty()) return;
  const std::string path =
      RemoveBackslash(values.sourceFolder, "B") + AddBackslash(start.readmeFile, "T");
  if (!fs::FileExists(path)) return;
  outcome.state = StartState::kReadme;
  outcome.readmeLines = ReadmeLines(path);
  outcome.readmeTitle = start.readmeTitle;
}

}  // namespace

std::string ProgramFilesFolderOf(const std::string& windowsFolder) {
  const std::size_t last = windowsFolder.rfind('\\');
  return windowsFolder.substr(0, last == std::string::npos ? 0 : last) + "\\Program Files";
}

std::string InstalledProgramsFile(const std::string& windowsFolder) {
  return InFolder(windowsFolder, kInstalledProgramsFile);
}

StartOutcome StartUp(SharedValues& values) {
  StartOutcome outcome;
  std::string fatal;
  values.firstArgument = values.commandLine.recordPath;
  TakeMachineFolders(values, fatal);
  values.runMode =
      FileNamePart(values.firstArgument) == kRecordName ? RunMode::kUnsetup : RunMode::kSetup;
  bool recordGone = false;
  MakeWorkingCopy(values, fatal, recordGone);
  // Where the program cannot work at all, a gone record is told as it always was.
  if (!fatal.empty() && recordGone) fatal += std::string(kFatalScript) + "\r";
  if (!fatal.empty()) {
    outcome.message = fatal + "\r" + std::string(kCannotContinue);
    outcome.scriptUnreadable = ScriptUnreadable(fatal);
    return outcome;
  }
  if (recordGone) {
    outcome.state = StartState::kRecordGone;
    outcome.message = std::string(kRecordGoneMessage);
    outcome.title = values.unsetupTitle;
    return outcome;
  }

  const StartValues start = ReadStartValues(ScriptFileReader(values.scriptFile));
  values.setupSpeed = start.setupSpeed;
  values.setupTitle = start.setupTitle;
  values.unsetupTitle = start.unsetupTitle;
  values.programId = start.programId;
  outcome.folderText = values.commandLine.targetFolder.empty()
                           ? InitialFolder(values, start)
                           : AddBackslash(values.commandLine.targetFolder, "B");
  const bool setupMode = values.runMode == RunMode::kSetup;
  outcome.message = setupMode ? SetupMessage(start) : std::string(kUninstallMessage);
  outcome.message += "\r" + std::string(kCloseOtherPrograms);
  outcome.title = setupMode ? values.setupTitle : values.unsetupTitle;
  if (!setupMode) {
    outcome.state = StartState::kUninstall;
    return outcome;
  }
  outcome.optionsEnabled = start.optionsEnabled;
  if (start.optionsEnabled) outcome.enabledBoxes = start.offeredBoxes;
  OfferReadme(values, start, outcome);
  return outcome;
}

std::vector<std::string> StartLogLines(const SharedValues& values, const StartOutcome& outcome) {
  const bool setupMode = values.runMode == RunMode::kSetup;
  std::vector<std::string> lines = {
      std::string("mode: ") + (setupMode ? "setup" : "uninstall, record " + values.firstArgument),
      "source folder: " + values.sourceFolder,
      "temporary folder: " + values.tempFolder,
      "Windows folder: " + values.windowsFolder,
      "system folder: " + values.systemFolder,
      "program files folder: " + values.programFilesFolder,
      "working copy: " + values.scriptFile,
  };
  if (outcome.state == StartState::kFatal) {
    lines.push_back("start-up failed: " + outcome.message);
    return lines;
  }
  if (outcome.state == StartState::kRecordGone) {
    lines.push_back("the record is not there: " + values.firstArgument);
    return lines;
  }
  lines.push_back("title: " + outcome.title + ", program ID: " + values.programId +
                  ", setup speed: " + std::to_string(values.setupSpeed) + " ms");
  if (setupMode) lines.push_back("target folder: " + outcome.folderText);
  return lines;
}

}  // namespace setup
