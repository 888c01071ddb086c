/*
 * Runs windows, timers, scheduled actions and dialogs on a virtual clock, now_, which counts
 * milliseconds and moves only when something waits. RunOneDueThing is the core: ProcessMessages
 * repeats it at the present time, HandleMessage moves the clock on when nothing is due, and
 * Advance alternates between processing and waiting. Mouse input travels through the message
 * queue, while keys go straight to the form. Dialogs are recorded and then answered from queues
 * filled beforehand.
 */
#include <algorithm>
#include <limits>

#include "platform/core/text.h"
#include "platform/sim/platform.h"
#include "platform/ui/application.h"
#include "platform/ui/timer.h"

namespace platform::sim {

class SimPeer final : public WindowPeer {
 public:
  SimPeer(SimWindowSystem& system, WindowHandle handle) : system_(system), handle_(handle) {}
  ~SimPeer() override { system_.Unregister(handle_); }
  SimWindowSystem& System() { return system_; }
  WindowHandle Handle() const override { return handle_; }
  // A form that is shown is sized (maximised: to the screen) and becomes the active window, in
  // that order, as on the platform.
  void Update(Aspect aspect) override {
    // Null both for a control that is no form and for a handle that ControlOf does not find, as
    // the cast passes null through.
    auto* form = dynamic_cast<TForm*>(system_.ControlOf(handle_));
    if (aspect != Aspect::Visible || form == nullptr || !form->Visible()) return;
    if (form->WindowState() == TWindowState::wsMaximized) {
      form->Resized(system_.screenWidth, system_.screenHeight);
    } else {
      form->Resized(form->Width(), form->Height());
    }
    form->Activated();
  }
  void DefaultHandler(Message& message) override { message.result = 0; }

 private:
  SimWindowSystem& system_;
  WindowHandle handle_;
};

std::unique_ptr<WindowPeer> SimWindowSystem::CreatePeer(TControl& control) {
  const WindowHandle handle = nextHandle_;
  nextHandle_ += 4;
  windows_[handle] = &control;
  return std::make_unique<SimPeer>(*this, handle);
}

TWinControl* SimWindowSystem::ControlOf(WindowHandle handle) const {
  auto it = windows_.find(handle);
  return it == windows_.end() ? nullptr : dynamic_cast<TWinControl*>(it->second);
}

bool SimWindowSystem::PostWindowMessage(WindowHandle window, std::uint32_t msg,
                                        std::uintptr_t wParam, std::intptr_t lParam) {
  if (windows_.find(window) == windows_.end()) return false;
  queue_.push_back({window, Message{msg, wParam, lParam, 0}});
  return true;
}

// Does at most one thing and tells whether it did. Posted messages come first, then scheduled
// actions, then timers, so a message posted by one action runs before the next action, even if
// that one is already due.
bool SimWindowSystem::RunOneDueThing() {
  if (!queue_.empty()) {
    Posted posted = queue_.front();
    queue_.pop_front();
    // A message for a window destroyed since it was posted is dropped, as by the window system.
    if (TWinControl* control = ControlOf(posted.window)) {
      DispatchToControl(*control, posted.message);
    }
    return true;
  }
  if (!scheduled_.empty() && scheduled_.front().at <= now_) {
    // Taken out of the list before it runs, because the action may call At and so shift the
    // entries.
    std::function<void()> action = std::move(scheduled_.front().action);
    scheduled_.erase(scheduled_.begin());
    try {
      action();
    } catch (const std::exception& error) {
      Application().ShowException(error);
    }
    return true;
  }
  if (TTimer::NextDue() <= now_) {
    // NextDue is compared in milliseconds, but FireDue is given microseconds: at now_ 250 it gets
    // 250000.
    TTimer::FireDue(now_ * 1000);
    return true;
  }
  return false;
}

// Leaves the clock where it is, so whatever is due later stays waiting.
void SimWindowSystem::ProcessMessages() {
  while (RunOneDueThing()) {
  }
}

void SimWindowSystem::HandleMessage() {
  if (RunOneDueThing()) return;
  // Nothing is due now, so the clock jumps to the earliest timer or action. At 100, with a timer
  // due at 150 and an action at 130, it moves to 130 and runs the action.
  std::int64_t next = TTimer::NextDue();
  if (!scheduled_.empty()) next = std::min(next, scheduled_.front().at);
  if (next == std::numeric_limits<std::int64_t>::max()) return;  // nothing will ever happen
  now_ = std::max(now_, next);
  RunOneDueThing();
}

// Only moves the clock and runs nothing; the caller must process what has become due. With a
// message queued, no time passes.
void SimWindowSystem::WaitForMessage(std::int64_t untilUs) {
  if (!queue_.empty()) return;
  // The virtual clock moves in whole milliseconds: a wait ends at the first one it reaches.
  constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();
  // Rounded up so that the wait never ends early: 1500 microseconds become (1500 + 999) / 1000 = 2
  // milliseconds. kNever is kept apart because adding 999 to it would overflow.
  const std::int64_t untilMs = untilUs == kNever ? kNever : (untilUs + 999) / 1000;
  std::int64_t next = std::min(untilMs, TTimer::NextDue());
  if (!scheduled_.empty()) next = std::min(next, scheduled_.front().at);
  now_ = std::max(now_, next);
}

void SimWindowSystem::At(std::int64_t timeMs, std::function<void()> action) {
  Scheduled item{timeMs, nextOrder_++, std::move(action)};
  // Keeps the list sorted by time, then by order of arrival, so its front is the next action due.
  // With entries at 20 and 50, a new one at 20 goes between them.
  auto it = std::upper_bound(scheduled_.begin(), scheduled_.end(), item,
                             [](const Scheduled& a, const Scheduled& b) {
                               return a.at < b.at || (a.at == b.at && a.order < b.order);
                             });
  scheduled_.insert(it, std::move(item));
}

void SimWindowSystem::Advance(std::int64_t ms) {
  const std::int64_t target = now_ + ms;
  for (;;) {
    ProcessMessages();
    // Checked after processing, so things due exactly at the target still run. Advancing by 50
    // from 100 with a timer at 120 stops the clock at 120, then at 150.
    if (now_ >= target) return;
    WaitForMessage(target * 1000);
  }
}

namespace {

std::uint32_t DownMessage(TMouseButton button) {
  switch (button) {
    case TMouseButton::mbLeft:
      return kWmLButtonDown;
    case TMouseButton::mbRight:
      return kWmRButtonDown;
    case TMouseButton::mbMiddle:
      break;
  }
  return kWmMButtonDown;
}

std::uintptr_t KeyFlag(TMouseButton button) {
  switch (button) {
    case TMouseButton::mbLeft:
      return kMkLButton;
    case TMouseButton::mbRight:
      return kMkRButton;
    case TMouseButton::mbMiddle:
      break;
  }
  return kMkMButton;
}

}  // namespace

void SimWindowSystem::MouseDown(TWinControl& control, TMouseButton button, int x, int y) {
  // A control that has captured the mouse gets the message instead of the one named. It is only
  // queued here and arrives when messages are processed.
  TWinControl* target = capture_ != nullptr ? capture_ : &control;
  PostWindowMessage(target->Handle(), DownMessage(button), KeyFlag(button), PackPoint(x, y));
}

void SimWindowSystem::MouseUp(TWinControl* control, TMouseButton button, int x, int y) {
  TWinControl* target = capture_ != nullptr ? capture_ : control;
  if (target == nullptr) return;
  // Windows numbers each button's release one above its press, such as 0x0201 and 0x0202 for the
  // left one. No key flag is sent, as the button is no longer down.
  PostWindowMessage(target->Handle(), DownMessage(button) + 1, 0, PackPoint(x, y));
}

void SimWindowSystem::KeyDown(TForm& form, std::uint16_t scanCode, std::uint16_t virtualKey,
                              bool repeat) {
  const KeyStroke key{scanCode, virtualKey, repeat, textFocus, listOpen};
  // PreviewKey is called at once, ahead of any queued messages; a key that the form does not take
  // is kept in passedKeys.
  if (!form.PreviewKey(true, key)) passedKeys.push_back(key);
}

void SimWindowSystem::KeyUp(TForm& form, std::uint16_t scanCode, std::uint16_t virtualKey) {
  const KeyStroke key{scanCode, virtualKey, false, textFocus, listOpen};
  if (!form.PreviewKey(false, key)) passedKeys.push_back(key);
}

bool SimWindowSystem::ExecuteFileDialog(FileDialogRequest& request) {
  shownDialogs.push_back(request);
  // No answer left and an empty answer both count as cancelling, and the request's fileName stays
  // as it was.
  if (dialogAnswers.empty()) return false;
  std::optional<std::string> answer = dialogAnswers.front();
  dialogAnswers.pop_front();
  if (!answer) return false;
  request.fileName = *answer;
  return true;
}

void SimWindowSystem::StartWindowDrag(TForm& form, int x, int y) {
  // The drag ends the capture, so later mouse messages go to the control that the caller names.
  capture_ = nullptr;
  drags.push_back({&form, x, y});
}

std::optional<FolderBrowseResult> SimWindowSystem::BrowseForFolder(
    const FolderBrowseRequest& request) {
  shownBrowsers.push_back(request);
  if (browseAnswers.empty()) return std::nullopt;
  std::optional<FolderBrowseResult> answer = browseAnswers.front();
  browseAnswers.pop_front();
  return answer;
}

TextExtent SimWindowSystem::MeasureText(const TFont& font, const std::string& caption) {
  const int lineHeight = font.heightPx > 0 ? font.heightPx : font.size * 96 / 72;
  TextExtent extent{0, lineHeight};
  int width = 0;
  for (std::size_t i = 0; i < caption.size();) {
    const unsigned char c = static_cast<unsigned char>(caption[i]);
    if (c == '\r' || c == '\n') {
      // CR LF counts as one line end, while a lone CR or LF counts as one each.
      const bool pair = c == '\r' && i + 1 < caption.size() && caption[i + 1] == '\n';
      i += pair ? 2 : 1;
      extent.width = std::max(extent.width, width);
      extent.height += lineHeight;
      width = 0;
      continue;
    }
    const std::size_t length =
        std::max<std::size_t>(1, text::Utf8CharacterLength(std::string_view(caption).substr(i)));
    width += length == 1 ? lineHeight / 2 : lineHeight;
    i += length;
  }
  // The last line has no line end behind it, so its width is counted here.
  extent.width = std::max(extent.width, width);
  return extent;
}

int SimWindowSystem::ShowMessageBox(const std::string& text, const std::string& caption,
                                    unsigned flags) {
  shownBoxes.push_back({text, caption, flags});
  // A prepared answer is returned as it stands, without a check that the box has such a button.
  if (!boxAnswers.empty()) {
    const int answer = boxAnswers.front();
    boxAnswers.pop_front();
    return answer;
  }
  // The box's first button, or the one that ends it where the first would only ask again.
  switch (flags & 0xF) {
    case mb::kYesNo:
    case mb::kYesNoCancel:
      return mb::kIdYes;
    case mb::kAbortRetryIgnore:
      return mb::kIdAbort;
    case mb::kRetryCancel:
      return mb::kIdCancel;
    default:
      return mb::kIdOk;
  }
}

}  // namespace platform::sim
