#pragma once
// The Win32 window system (internal to the Win32 back end).

#include <cstdint>
#include <string>

#include "platform/ui/window_system.h"

namespace platform::win32 {

class Win32WindowSystem final : public WindowSystem {
 public:
  Win32WindowSystem();
  ~Win32WindowSystem() override;
  Win32WindowSystem(const Win32WindowSystem&) = delete;
  Win32WindowSystem& operator=(const Win32WindowSystem&) = delete;

  std::unique_ptr<WindowPeer> CreatePeer(TControl& control) override;
  bool PostWindowMessage(WindowHandle window, std::uint32_t msg, std::uintptr_t wParam,
                         std::intptr_t lParam) override;
  void ProcessMessages() override;
  void HandleMessage() override;
  int ShowMessageBox(const std::string& text, const std::string& caption, unsigned flags) override;
  std::int64_t NowUs() override;
  void WaitForMessage(std::int64_t untilUs) override;
  bool ExecuteFileDialog(FileDialogRequest& request) override;
  void SetCapture(TWinControl& control) override;
  void ReleaseCapture() override;
  void StartWindowDrag(TForm& form, int x, int y) override;
  void ShellOpen(const std::string& document) override;
  void PostQuit() override;
  std::optional<FolderBrowseResult> BrowseForFolder(const FolderBrowseRequest& request) override;
  TextExtent MeasureText(const TFont& font, const std::string& text) override;
  void TimersRescheduled() override;
  // The platform's timer has come (in our loop or in one of the platform's modal loops).
  void PlatformTimerCame();

 private:
  void ArmPlatformTimer(std::int64_t dueMs);
  // The platform's timer that stands in for ours in loops that are not ours: armed no later than
  // the next due time, at the platform's shortest period at least.
  std::uintptr_t platformTimer_ = 0;
  std::int64_t armedForMs_ = -1;
  std::int64_t frequency_ = 1;
  std::int64_t start_ = 0;
  // WM_QUIT posted by PostQuit and not yet taken from the queue: its Terminate has happened.
  bool ownQuitPending_ = false;
  // Terminate for a WM_QUIT from elsewhere must not post another one.
  bool takingQuit_ = false;
};

// The filter of a file dialog, "name|pattern|name|pattern", as the dialog wants it: the parts
// separated by NUL and the list ended by a second NUL (both inside the returned string).
std::wstring FileDialogFilter(const std::string& filter);

// The hint a control shows now: nothing when hints are off for it (its ShowHint, or while
// ParentShowHint holds, that of the nearest parent that decides); otherwise its own hint, or
// when that is empty the nearest enclosing control's non-empty hint.
std::string EffectiveHint(const TControl& control);

}  // namespace platform::win32
