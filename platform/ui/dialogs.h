#pragma once
// File open and save dialogs.

#include <string>

#include "platform/core/component.h"
#include "platform/ui/window_system.h"

namespace platform {

class TFileDialog : public TComponent {
 public:
  TFileDialog(TComponent* owner, FileDialogKind kind) : TComponent(owner), kind_(kind) {}
  std::string Filter;
  int FilterIndex = 1;
  std::string DefaultExt;
  std::string FileName;
  // Shows the dialog; true when the user chose a file (then in FileName).
  bool Execute();

 private:
  FileDialogKind kind_;
};

class TOpenDialog : public TFileDialog {
 public:
  explicit TOpenDialog(TComponent* owner) : TFileDialog(owner, FileDialogKind::Open) {}
};

class TSaveDialog : public TFileDialog {
 public:
  explicit TSaveDialog(TComponent* owner) : TFileDialog(owner, FileDialogKind::Save) {}
};

}  // namespace platform
