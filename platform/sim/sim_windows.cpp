/*
 * Keeps a table from window handles to controls and a first-in, first-out queue of posted
 * messages, with no real windows behind them. CreatePeer enters a control under a new handle, and
 * the peer calls Unregister for it when destroyed. Messages hold the handle, not the control, and
 * the handle is looked up again at dispatch.
 */
#include <algorithm>

#include "platform/application.h"
#include "platform/sim/sim_platform.h"

namespace platform::sim {

class SimPeer final : public WindowPeer {
 public:
  SimPeer(SimWindowSystem& system, WindowHandle handle) : system_(system), handle_(handle) {}
  // The peer keeps a reference to the system, which must therefore outlive it.
  ~SimPeer() override { system_.Unregister(handle_); }
  WindowHandle Handle() const override { return handle_; }
  void Update(Aspect) override {}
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

// Messages that handlers post during the loop are handled in the same call.
void SimWindowSystem::ProcessMessages() {
  while (!queue_.empty()) HandleMessage();
}

void SimWindowSystem::HandleMessage() {
  if (queue_.empty()) return;
  // Copied and removed before the dispatch, since the handler may post or process messages itself.
  Posted posted = queue_.front();
  queue_.pop_front();
  // A message for a window destroyed since it was posted is dropped, as by the window system.
  if (TWinControl* control = ControlOf(posted.window)) {
    DispatchToControl(*control, posted.message);
  }
}

int SimWindowSystem::ShowMessageBox(const std::string& text, const std::string& caption,
                                    unsigned flags) {
  shownBoxes.push_back({text, caption, flags});
  if (!boxAnswers.empty()) {
    const int answer = boxAnswers.front();
    boxAnswers.pop_front();
    return answer;
  }
  // The low four bits hold the button set; the other flags do not affect the default answer.
  const unsigned buttons = flags & 0xF;
  return (buttons == mb::kYesNo || buttons == mb::kYesNoCancel) ? mb::kIdYes : mb::kIdOk;
}

}  // namespace platform::sim
