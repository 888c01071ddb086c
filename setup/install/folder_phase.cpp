/*
 * Makes the planned folders one by one, noting each as an uninstall entry or a failure; a failed
 * folder does not stop the loop, but a confirmed abort does.
 */
#include "setup/install/folder_phase.h"

#include "platform/files/file_system.h"
#include "setup/util/strutil.h"

namespace setup {

PhaseEnd MakePlanFolders(const std::vector<std::string>& planFolders, InstallRun& run,
                         RunHost& host) {
  for (const std::string& entry : planFolders) {
    const std::string path = ExpandRunMacros(AddBackslash(entry, "B"), run.folders);
    host.ShowStatus("フォルダを作成しています．．．\rCreating -> " + path);
    // Asked before the folder is made, so an abort leaves this one unmade and the earlier ones in
    // place.
    if (host.ProcessMessagesAndCheckAbort()) return PhaseEnd::kAbortRequested;
    const platform::Error made = platform::fs::MakeFolder(path);
    if (made.Ok() || made == platform::error::kAlreadyExists) {
      run.Log((made.Ok() ? "folder made: " : "folder exists: ") + path);
      run.Record(run.deleteFolders, "<Folder> ", path);
    } else {
      run.AddFailure("<Folder> ", path, made);
    }
    host.Pause(run.setupSpeed);
  }
  return PhaseEnd::kDone;
}

}  // namespace setup
