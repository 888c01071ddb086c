#pragma once
// The folder picker of the setup dialog: the platform's folder browser with a title and its
// flags, and the folder chosen last.

#include <set>
#include <string>

#include "platform/core/component.h"

namespace setup {

enum class TFolderDlgOption {
  bifBrowseForComputer,
  bifBrowseForPrinter,
  bifDontGoBelowDomain,
  bifReturnFSAncestors,
  bifReturnOnlyFSDirs,
  bifStatusText,
};
using TFolderDlgOptions = std::set<TFolderDlgOption>;

// The platform's browse flags for a set of options.
unsigned BrowseFlags(const TFolderDlgOptions& options);

class TFolderDialog : public platform::TComponent {
 public:
  explicit TFolderDialog(platform::TComponent* owner) : TComponent(owner) {}

  std::string Title;
  TFolderDlgOptions Option{TFolderDlgOption::bifReturnOnlyFSDirs};

  // Shows the browser, owned by the owner's window when the owner is a control. True when the
  // user chose a folder, which is then in SelectedPath(); a cancel leaves it as it was.
  bool Execute();
  const std::string& SelectedPath() const { return selectedPath_; }
  int ImageIndex() const { return imageIndex_; }

 private:
  std::string selectedPath_;
  int imageIndex_ = 0;
};

}  // namespace setup
