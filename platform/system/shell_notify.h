#pragma once
// Telling the shell that what it shows may have changed, so that it reads it again.

namespace platform::system {

enum class ShellChange {
  kAssociationChanged,  // a file type's association
  kItemUpdated,         // an item
  kFolderUpdated,       // a folder's contents
};

// Sent without naming an item; a failure is not reported.
void NotifyShell(ShellChange change);

}  // namespace platform::system
