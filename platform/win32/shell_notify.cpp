// Shell notifications through SHChangeNotify.

#include "platform/system/shell_notify.h"

#include <windows.h>
// <windows.h> must come first.
#include <shlobj.h>

namespace platform::system {

// Maps the change to a shell event and announces it without naming an item or folder: both item
// pointers are null.
void NotifyShell(ShellChange change) {
  // Stays in force for kFolderUpdated, whose case sets nothing.
  LONG event = SHCNE_UPDATEDIR;
  switch (change) {
    case ShellChange::kAssociationChanged:
      event = SHCNE_ASSOCCHANGED;
      break;
    case ShellChange::kItemUpdated:
      event = SHCNE_UPDATEITEM;
      break;
    case ShellChange::kFolderUpdated:
      break;
  }
  SHChangeNotify(event, SHCNF_IDLIST, nullptr, nullptr);
}

}  // namespace platform::system
