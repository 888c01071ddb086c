/*
 * Drives an install from the first status line to completion. RunSetup first calls
 * RunSetupToTheLastFile, which reads the plan, checks the machine and makes folders and files,
 * then goes on to shortcuts, registry values, associations and the uninstall information. The
 * phases share the InstallRun inside SetupProgress, and those that can stop the run return a
 * PhaseEnd: anything but kDone skips the phases after it. Result turns the final state into the
 * values for the exit code.
 */
#include "setup/install/setup_run.h"

#include "setup/install/completion_phase.h"
#include "setup/install/file_phase.h"
#include "setup/install/folder_phase.h"
#include "setup/install/preflight_phase.h"
#include "setup/install/record_phase.h"
#include "setup/install/registry_phase.h"
#include "setup/install/relate_phase.h"
#include "setup/install/script/start_values.h"
#include "setup/install/shortcut_phase.h"

namespace setup {

namespace {

constexpr int kStartPauseMs = 1000;

// The start of the run: the controls are locked, a moment to read the first sentence, then the
// button becomes the abort button.
bool StartRun(RunHost& host) {
  host.LockControls();
  host.ShowStatus("セットアップを開始します．．．");
  (void)host.ProcessMessagesAndCheckAbort();  // nothing can ask for an abort yet
  host.Pause(kStartPauseMs);
  host.OfferAbort();
  host.ShowStatus("セットアップ情報を作成しています．．．");
  // The answer is turned round: true means go on. This is the first check after the abort button
  // is offered, so a press during the status change above already ends the run.
  return !host.ProcessMessagesAndCheckAbort();
}

InstallRun FreshRun(const SetupRequest& request, RunHost& host) {
  InstallRun run;
  // The run keeps only a pointer to the host's log, so the host's log has to outlive the run.
  run.log = &host.Log();
  run.folders = request.folders;
  run.sourceFolder = request.sourceFolder;
  run.setupSpeed = request.setupSpeed < 1 ? 1 : request.setupSpeed;
  run.overwrite = request.overwrite;
  return run;
}

// The checks stand before the first folder is made, so a run they stop has made none of the plan's
// folders or files. Each phase's end is passed on unchanged, which lets Result tell a declined
// question from an abort.
PhaseEnd ChangeTheMachine(const SetupRequest& request, SetupProgress& progress, RunHost& host) {
  InstallRun& run = progress.run;
  run.Log("phase: checks");
  if (PhaseEnd end = CheckDiskSpace(request.folderBoxText, run, host); end != PhaseEnd::kDone) {
    return end;
  }
  if (PhaseEnd end = CheckTargetFolder(request.folderBoxText, run, host); end != PhaseEnd::kDone) {
    return end;
  }
  // Takes the earlier record over only once CheckTargetFolder has fixed the target, and before
  // this run makes folders and files of its own.
  MergePreviousRecord(run);
  if (!progress.plan.folders.empty()) {
    run.Log("phase: folders");
    if (PhaseEnd end = MakePlanFolders(progress.plan.folders, run, host); end != PhaseEnd::kDone) {
      return end;
    }
  }
  // A plan without files counts as done, so a script with only shortcuts or registry values still
  // reaches the later phases.
  if (progress.plan.files.empty()) return PhaseEnd::kDone;
  run.Log("phase: files");
  return CopyPlanFiles(progress.plan.files, run, host);
}

}  // namespace

SetupProgress RunSetupToTheLastFile(const SetupRequest& request, RunHost& host) {
  SetupProgress progress;
  progress.run = FreshRun(request, host);
  progress.run.Log("install run started: target " + request.folderBoxText +
                   (request.overwrite ? ", automatic overwrite" : ", overwrite asked"));
  // An abort here returns before the script is read for the plan, so the plan stays empty and no
  // uninstaller has been staged.
  if (!StartRun(host)) {
    progress.end = PhaseEnd::kAbortRequested;
    return progress;
  }
  // The whole plan at once, without a message in between.
  progress.plan = ReadInstallPlan(request.script, request.sourceFolder, request.ticked);
  progress.run.Log("plan: " + std::to_string(progress.plan.folders.size()) + " folders, " +
                   std::to_string(progress.plan.files.size()) + " files, " +
                   std::to_string(progress.plan.shortcuts.size()) + " shortcuts, " +
                   std::to_string(progress.plan.registry.size()) + " registry values, " +
                   std::to_string(progress.plan.relates.size()) + " associations");
  StageUninstaller(progress.run);
  // CheckDiskSpace is handed the run but not the plan, so the files have to be measured before
  // ChangeTheMachine starts.
  MeasureSources(progress.plan.files, progress.run);
  progress.end = ChangeTheMachine(request, progress, host);
  return progress;
}

namespace {

// Runs only after the files are in place, since shortcuts point at installed targets. The first
// phase that does not end with kDone stops the rest, but a single link that cannot be saved is
// only counted as a failure and does not.
PhaseEnd ChangeTheSystem(SetupProgress& progress, RunHost& host) {
  InstallRun& run = progress.run;
  const InstallPlan& plan = progress.plan;
  run.Log("phase: shortcuts, registry values, associations");
  if (PhaseEnd end = MakePlanShortcuts(plan.shortcuts, run, host); end != PhaseEnd::kDone) {
    return end;
  }
  if (PhaseEnd end = WritePlanRegistry(plan.registry, run, host); end != PhaseEnd::kDone) {
    return end;
  }
  return WritePlanRelates(plan.relates, run, host);
}

}  // namespace

SetupProgress RunSetup(const SetupRequest& request, RunHost& host) {
  SetupProgress progress = RunSetupToTheLastFile(request, host);
  if (progress.end == PhaseEnd::kDone) progress.end = ChangeTheSystem(progress, host);
  // Tested again because ChangeTheSystem may have replaced the end; early ends from both halves of
  // the run meet here.
  if (progress.end != PhaseEnd::kDone) {
    progress.run.Log(progress.end == PhaseEnd::kAbortRequested ? "the user aborted the run"
                                                               : "the run ended early");
    // No uninstall information is written on this path, so the staged copy has no further use.
    // Folders, files and links already made are left alone.
    DiscardStagedUninstaller(progress.run);
    return progress;
  }
  // Past this point no PhaseEnd is looked at any more: the controls are locked again and the run
  // goes through to its completion.
  host.LockControls();
  progress.run.Log("phase: uninstall information");
  RecordRequest record;
  record.targetFolder = request.folderBoxText;
  record.programId = request.programId;
  record.unsetupTitle = request.unsetupTitle;
  record.entryName = ReadUninstallEntryName(request.script, request.unsetupTitle);
  record.deleteKeys = progress.plan.deleteKeys;
  const PublisherValues publisher = ReadPublisherValues(request.script);
  record.version = publisher.version;
  record.publisher = publisher.publisher;
  (void)WriteUninstallInformation(record, progress.run, host);
  // Logged after the uninstall information is written, so the count includes any failure that step
  // added.
  progress.run.Log("phase: completion, " + std::to_string(progress.run.failureCount) + " failures");
  CompleteInstall(ReadExecuteFile(request.script), progress.run, host);
  return progress;
}

// A run that ends with kDone sets neither flag, yet may still carry failures: the count and the
// restart need are copied whatever the end was.
RunResult SetupProgress::Result() const {
  RunResult result;
  result.cancelled = end == PhaseEnd::kAbortRequested || end == PhaseEnd::kDeclined;
  result.endedEarly = end == PhaseEnd::kAbortEnding;
  result.failureCount = run.failureCount;
  result.restartNeeded = run.restartNeeded;
  return result;
}

}  // namespace setup
