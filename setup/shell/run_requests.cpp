/*
 * Copies what start-up left in SharedValues into the requests of the setup and uninstall engines,
 * and handles the log and the clean-up around a run. StartProgramLog comes first and needs only
 * the parsed command line; the requests need the values StartUp fills in. After the run,
 * FinishProgram removes the working copy and LogExitCode closes the log, once exitCode is final.
 * The two log functions share logFailureTold, so that a failing log is reported once.
 */
#include "setup/shell/run_requests.h"

#include "platform/files/whole_file.h"
#include "platform/system/machine.h"
#include "platform/system/shell_notify.h"
#include "setup/install/script/script_reader.h"
#include "setup/util/fileutil.h"
#include "setup/util/strutil.h"

namespace setup {

// The folder text, the overwrite choice and the ticked boxes are parameters because they are the
// user's options; the silent run passes fixed ones. The rest comes from start-up.
SetupRequest MakeSetupRequest(const SharedValues& values, std::string folderBoxText, bool overwrite,
                              const ShortcutBoxes& ticked) {
  SetupRequest request;
  // Reads the working copy, so FinishProgram, which deletes that file, must wait until the run is
  // over.
  request.script = ScriptFileReader(values.scriptFile);
  request.sourceFolder = values.sourceFolder;
  request.folders.programFiles = values.programFilesFolder;
  request.folders.windows = values.windowsFolder;
  request.folders.system = values.systemFolder;
  request.folders.temp = values.tempFolder;
  request.setupSpeed = values.setupSpeed;
  request.folderBoxText = std::move(folderBoxText);
  request.overwrite = overwrite;
  request.ticked = ticked;
  request.programId = values.programId;
  request.unsetupTitle = values.unsetupTitle;
  return request;
}

UninstallRequest MakeUninstallRequest(const SharedValues& values) {
  UninstallRequest request;
  request.recordFile = values.scriptFile;
  request.tempFolder = values.tempFolder;
  request.windowsFolder = values.windowsFolder;
  request.systemFolder = values.systemFolder;
  // The path as given on the command line, whereas recordFile above is the working copy in the
  // temporary folder.
  request.recordPath = values.firstArgument;
  return request;
}

void FinishProgram(const SharedValues& values) {
  // When there is no temporary folder, start-up uses the source folder instead, and the "copy" is
  // then SETUP.INI itself; deleting it would destroy the original. The path is empty if start-up
  // has not run.
  if (!values.scriptFile.empty() && !values.scriptIsOriginal) {
    (void)DeleteFileForced(values.scriptFile);
  }
  using platform::system::ShellChange;
  for (const ShellChange change :
       {ShellChange::kAssociationChanged, ShellChange::kItemUpdated, ShellChange::kFolderUpdated}) {
    platform::system::NotifyShell(change);
  }
}

namespace {

std::string DisplayName(Display display) {
  switch (display) {
    case Display::kSilent:
      return "silent";
    case Display::kPassive:
      return "passive";
    case Display::kFull:
      break;
  }
  return "full";
}

}  // namespace

std::string StartProgramLog(SharedValues& values) {
  const CommandLine& line = values.commandLine;
  if (!line.log) return {};
  // The run mode is not computed yet when the log starts, so the record's file name decides which
  // default log is meant.
  const bool uninstall = FileNamePart(line.recordPath) == "UNSETUP.INI";
  const std::string fallback = DefaultLogFile(platform::machine::TempFolder(), uninstall);
  const std::string asked = line.logFile.empty() ? fallback : line.logFile;
  std::string failure;
  if (const platform::Error started = values.log.Start(asked); started.Failed()) {
    failure = asked + ": " + SystemErrorText(started);
    values.logFailureTold = true;
    // A second try makes sense only at a different path. The failure is returned even when the
    // default log opens, so the person learns that the log is not where they asked.
    if (asked != fallback && values.log.Start(fallback).Ok()) {
      values.log.Write("the log could not be written in " + failure);
    }
  }
  values.log.Write("started: " + platform::machine::ProgramPath() + " " +
                   platform::machine::ArgumentText());
  // A silent run with both options gives "display: silent, no restart, target folder C:\App".
  std::string display = "display: ";
  display += DisplayName(line.display);
  if (line.noRestart) display += ", no restart";
  if (!line.targetFolder.empty()) display.append(", target folder ").append(line.targetFolder);
  values.log.Write(display);
  return failure;
}

std::string LogExitCode(SharedValues& values) {
  values.log.Write("exit code " + std::to_string(static_cast<int>(values.exitCode)) + " (" +
                   std::string(ExitCodeName(values.exitCode)) + ")");
  // Checked after the write above, so that a failure on the exit code line itself is noticed too.
  if (values.log.Failure().Ok() || values.logFailureTold) return {};
  values.logFailureTold = true;
  const std::string failure = values.log.Path() + ": " + SystemErrorText(values.log.Failure());
  const bool uninstall = values.runMode == RunMode::kUnsetup;
  const std::string fallback = DefaultLogFile(platform::machine::TempFolder(), uninstall);
  // If the failed log was the default one, there is no other place to write. The line repeats the
  // exit code because the broken log may lack it.
  if (fallback != values.log.Path()) {
    (void)platform::fs::AppendAll(
        fallback, platform::machine::LocalTimestamp() + "  the log stopped being written in " +
                      failure + "; exit code " + std::to_string(static_cast<int>(values.exitCode)) +
                      "\r\n");
  }
  return failure;
}

}  // namespace setup
