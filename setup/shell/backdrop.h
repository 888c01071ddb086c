#pragma once
// The backdrop: a teal window over the whole screen behind the setup dialog, with the title of
// the program being installed and the product banner. It is the program's main window and drives
// its life: on its first sizing it lays itself out and shows the dialog modally; when the dialog
// is done it closes and the program ends. Its enabled state is the dialog's permission to close.

#include <functional>
#include <string>

#include "platform/ui/controls.h"
#include "platform/ui/std_controls.h"

namespace setup {

inline constexpr platform::TColor kTeal = 0x808000;
inline constexpr platform::TColor kBlue = 0xFF0000;

// The rights notice under the product name.
inline constexpr std::string_view kProductBanner =
    "Kaede Installer\r\nCopyright (C) 2026 The Melodan developers";

class TfrmBack : public platform::TForm {
 public:
  explicit TfrmBack(platform::TComponent* owner);

  platform::TLabel* lblBackTitle2;
  platform::TLabel* lblBackTitle1;
  platform::TLabel* lblPrgTitle2;
  platform::TLabel* lblPrgTitle1;

  // The dialog to show once the backdrop is laid out; it returns when the dialog is done.
  std::function<void()> ShowDialog;

  // The title of the program being installed, in both title labels.
  void ShowTitle(const std::string& title);
  // The caption becomes the banner of the program file at `path`; false (caption unchanged)
  // when the file has no version information.
  bool VersionBanner(const std::string& path);

  void FormResize();
  void WndProc(platform::Message& message) override;

 private:
  void LayOut();
};

}  // namespace setup
