#pragma once
// What the controls need of a window system. The Win32 back end gives each control a real
// window and keeps it in step with the control's state; the simulated back end keeps only
// handles and a queue of posted messages, steered by tests.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/messages.h"

namespace platform {

class TControl;
class TForm;
class TWinControl;
struct TFont;

enum class FileDialogKind { Open, Save };

struct FileDialogRequest {
  FileDialogKind kind = FileDialogKind::Open;
  std::string filter;      // "name|pattern|name|pattern", as the window library writes it
  int filterIndex = 1;     // 1-based
  std::string defaultExt;  // added to a typed name without extension
  std::string fileName;    // in: proposed; out: chosen
};

// The folder browser. Flags are the platform's (BIF_*); the owner's window owns the browser.
struct FolderBrowseRequest {
  TWinControl* owner = nullptr;
  std::string title;
  unsigned flags = 0;
};
struct FolderBrowseResult {
  std::string path;    // the chosen folder's file-system path
  int imageIndex = 0;  // the platform's image index of the chosen folder
};

// The size of a text drawn in a font: the widest line and the height of all lines (a "\r", a
// "\n" or both together break a line).
struct TextExtent {
  int width = 0;
  int height = 0;
};

// Which part of a control's state changed, so that a peer can bring its window in step.
enum class Aspect {
  Caption,
  Hint,
  Bounds,
  Visible,
  Enabled,
  Color,
  Font,
  Items,
  ItemIndex,
  Position,      // up-down, track bar, scroll bar
  Picture,       // picture control
  Mark,          // picture control: the rectangle drawn over the picture
  Lines,         // multi-line text: the whole text changed
  LineAppended,  // multi-line text: one line added at the end
  ReadOnly,      // multi-line text
  WindowState,   // form: minimised, maximised or normal
  CloseItem,     // form: the Close item of its system menu
  Checked,       // check box
  Range,         // progress bar: its range and step
};

// The native side of one control.
class WindowPeer {
 public:
  virtual ~WindowPeer() = default;
  virtual WindowHandle Handle() const = 0;
  virtual void Update(Aspect aspect) = 0;
  // The window system's own handling of a message the control did not handle.
  virtual void DefaultHandler(Message& message) = 0;
};

// Buttons and icons of a message box, and its answers, with the platform's values.
namespace mb {
inline constexpr unsigned kOk = 0x0;
inline constexpr unsigned kOkCancel = 0x1;
inline constexpr unsigned kAbortRetryIgnore = 0x2;
inline constexpr unsigned kYesNoCancel = 0x3;
inline constexpr unsigned kYesNo = 0x4;
inline constexpr unsigned kRetryCancel = 0x5;
inline constexpr unsigned kIconError = 0x10;
inline constexpr unsigned kIconQuestion = 0x20;
inline constexpr unsigned kIconWarning = 0x30;
inline constexpr unsigned kIconInformation = 0x40;
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;
inline constexpr int kIdAbort = 3;
inline constexpr int kIdRetry = 4;
inline constexpr int kIdIgnore = 5;
inline constexpr int kIdYes = 6;
inline constexpr int kIdNo = 7;
}  // namespace mb

class WindowSystem {
 public:
  virtual ~WindowSystem() = default;
  // Creates the native window of a control whose parent (if any) already has one.
  virtual std::unique_ptr<WindowPeer> CreatePeer(TControl& control) = 0;
  virtual bool PostWindowMessage(WindowHandle window, std::uint32_t msg, std::uintptr_t wParam,
                                 std::intptr_t lParam) = 0;
  // Dispatches every message that is waiting, then returns.
  virtual void ProcessMessages() = 0;
  // Waits for at least one message (or a timer) and dispatches what is there.
  virtual void HandleMessage() = 0;
  virtual int ShowMessageBox(const std::string& text, const std::string& caption,
                             unsigned flags) = 0;

  // The program's clock in microseconds; waits and timers keep to the millisecond on it.
  virtual std::int64_t NowUs() = 0;
  std::int64_t NowMs() { return NowUs() / 1000; }
  // Returns when a message is waiting or when the clock reaches `untilUs`, whichever is first.
  virtual void WaitForMessage(std::int64_t untilUs) = 0;

  // The user chooses a file; false when the dialog is cancelled.
  virtual bool ExecuteFileDialog(FileDialogRequest& request) = 0;
  // The mouse follows `control` from press to release, also outside it.
  virtual void SetCapture(TWinControl& control) = 0;
  virtual void ReleaseCapture() = 0;
  // Moves a borderless window with the pointer: the system's move command from its surface.
  virtual void StartWindowDrag(TForm& form, int x, int y) = 0;
  // Asks the shell to open a document; the outcome is not reported.
  virtual void ShellOpen(const std::string& document) = 0;
  // The user chooses a folder; nothing when the browser is cancelled or the choice is no folder
  // of the file system.
  virtual std::optional<FolderBrowseResult> BrowseForFolder(const FolderBrowseRequest& request) = 0;
  virtual TextExtent MeasureText(const TFont& font, const std::string& text) = 0;
  // Ends the message loop of the program.
  virtual void PostQuit() = 0;
  // The time the next timer is due (TTimer::NextDue) has changed. A platform whose own modal
  // loops (a window being dragged, message boxes, file dialogs) run instead of ours is given a
  // wake-up at that time, so that timers go on ticking there.
  virtual void TimersRescheduled() {}
};

namespace detail {
// Set only by InstallServices (platform/services.h), with the rest of a back end.
extern WindowSystem* installedWindows;
}  // namespace detail

// The window system of the installed back end.
inline WindowSystem& Windows() { return *detail::installedWindows; }

}  // namespace platform
