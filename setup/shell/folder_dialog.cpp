/*
 * Translates the dialog's option set into the bit mask the platform's folder browser takes, runs
 * the browser and keeps the chosen path and image index.
 */
#include "setup/shell/folder_dialog.h"

#include "platform/ui/controls.h"
#include "platform/ui/window_system.h"

namespace setup {

unsigned BrowseFlags(const TFolderDlgOptions& options) {
  unsigned flags = 0;
  // Each option adds its own bit: bifReturnOnlyFSDirs with bifStatusText gives 0x0001 | 0x0004 =
  // 0x0005, and an empty set gives 0.
  for (const TFolderDlgOption option : options) {
    switch (option) {
      case TFolderDlgOption::bifBrowseForComputer:
        flags |= 0x1000;
        break;
      case TFolderDlgOption::bifBrowseForPrinter:
        flags |= 0x2000;
        break;
      case TFolderDlgOption::bifDontGoBelowDomain:
        flags |= 0x0002;
        break;
      case TFolderDlgOption::bifReturnFSAncestors:
        flags |= 0x0008;
        break;
      case TFolderDlgOption::bifReturnOnlyFSDirs:
        flags |= 0x0001;
        break;
      case TFolderDlgOption::bifStatusText:
        flags |= 0x0004;
        break;
    }
  }
  return flags;
}

bool TFolderDialog::Execute() {
  platform::FolderBrowseRequest request;
  // The cast yields null when the owner is not a window control.
  request.owner = dynamic_cast<platform::TWinControl*>(Owner());
  request.title = Title;
  request.flags = BrowseFlags(Option);
  const std::optional<platform::FolderBrowseResult> chosen =
      platform::Windows().BrowseForFolder(request);
  // Returning before the assignments keeps the previous choice after a cancel.
  if (!chosen) return false;
  selectedPath_ = chosen->path;
  imageIndex_ = chosen->imageIndex;
  return true;
}

}  // namespace setup
