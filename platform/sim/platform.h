#pragma once
// The simulated platform for native tests: deterministic, observable and steerable. Windows are
// handles in a table, posted messages wait in a queue until messages are processed, MIDI devices
// are a list the test sets, and every call to them is recorded.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/midi/global_memory.h"
#include "platform/midi/midi_out.h"
#include "platform/services.h"
#include "platform/ui/controls.h"

namespace platform::sim {

class SimWindowSystem;

class SimWindowSystem final : public WindowSystem {
 public:
  std::unique_ptr<WindowPeer> CreatePeer(TControl& control) override;
  bool PostWindowMessage(WindowHandle window, std::uint32_t msg, std::uintptr_t wParam,
                         std::intptr_t lParam) override;
  void ProcessMessages() override;
  void HandleMessage() override;
  int ShowMessageBox(const std::string& text, const std::string& caption, unsigned flags) override;
  std::int64_t NowUs() override { return now_ * 1000; }
  void WaitForMessage(std::int64_t untilUs) override;
  bool ExecuteFileDialog(FileDialogRequest& request) override;
  void SetCapture(TWinControl& control) override { capture_ = &control; }
  void ReleaseCapture() override { capture_ = nullptr; }
  void StartWindowDrag(TForm& form, int x, int y) override;
  void ShellOpen(const std::string& document) override { shellOpened.push_back(document); }
  void PostQuit() override { quitPosted = true; }
  std::optional<FolderBrowseResult> BrowseForFolder(const FolderBrowseRequest& request) override;
  // Half the font's height for each single-byte character, the whole height for any other; the
  // height of a line is the font's.
  TextExtent MeasureText(const TFont& font, const std::string& text) override;

  // The virtual clock. Actions run at their time, in the order they were scheduled, as if
  // they were messages: only while messages are processed.
  void At(std::int64_t timeMs, std::function<void()> action);
  void After(std::int64_t delayMs, std::function<void()> action) { At(now_ + delayMs, action); }
  // Processes messages, actions and timer ticks until the clock reaches now + ms.
  void Advance(std::int64_t ms);

  // The user's mouse on a control: presses go to the control under the pointer; a release goes
  // to the control that holds the capture, or to `control` when none does. A release made
  // outside every control (`control` null) reaches only a capturing control.
  void MouseDown(TWinControl& control, TMouseButton button, int x, int y);
  void MouseUp(TWinControl* control, TMouseButton button, int x, int y);
  TWinControl* Capture() const { return capture_; }
  // A key pressed or released while `form` is the active window, as the real loop hands it to
  // the form first; when the form does not take it, it is kept in passedKeys (what the focused
  // control would have had). `textFocus` says an edit field has the focus.
  void KeyDown(TForm& form, std::uint16_t scanCode, std::uint16_t virtualKey, bool repeat = false);
  void KeyUp(TForm& form, std::uint16_t scanCode, std::uint16_t virtualKey);
  bool textFocus = false;
  bool listOpen = false;  // a drop-down list shows: the keys' KeyStroke::listOpen
  std::vector<KeyStroke> passedKeys;

  // Steering and observation.
  struct ShownBox {
    std::string text;
    std::string caption;
    unsigned flags;
  };
  std::vector<ShownBox> shownBoxes;
  // Answers given in turn; when none is left, the box's first button (Yes, OK, Abort), but Cancel
  // for Retry/Cancel, whose first button would only ask again.
  std::deque<int> boxAnswers;
  std::vector<FileDialogRequest> shownDialogs;
  std::vector<FolderBrowseRequest> shownBrowsers;
  std::deque<std::optional<FolderBrowseResult>> browseAnswers;  // nullopt (or none): cancelled
  // The screen: a maximised form takes its size (frame included) when it is shown.
  int screenWidth = 1024;
  int screenHeight = 768;
  std::deque<std::optional<std::string>> dialogAnswers;  // nullopt (or none left): cancelled
  struct Drag {
    TForm* form;
    int x, y;
  };
  std::vector<Drag> drags;
  std::vector<std::string> shellOpened;
  bool quitPosted = false;
  std::size_t PendingMessages() const { return queue_.size(); }
  TWinControl* ControlOf(WindowHandle handle) const;
  // The user chooses an entry of a combo box.
  static void ChooseComboEntry(TCustomComboBox& combo, int index) { combo.UserChose(index); }

 private:
  friend class SimPeer;
  void Unregister(WindowHandle handle) { windows_.erase(handle); }

  struct Posted {
    WindowHandle window;
    Message message;
  };
  struct Scheduled {
    std::int64_t at;
    std::uint64_t order;
    std::function<void()> action;
  };
  bool RunOneDueThing();

  std::deque<Posted> queue_;
  std::map<WindowHandle, TControl*> windows_;
  WindowHandle nextHandle_ = 0x10010;
  std::int64_t now_ = 0;
  std::vector<Scheduled> scheduled_;
  std::uint64_t nextOrder_ = 0;
  TWinControl* capture_ = nullptr;
};

class SimMidiOut final : public MidiOutService {
 public:
  explicit SimMidiOut(SimWindowSystem& windows);

  MmResult GetDevCaps(std::uint16_t deviceId, MidiOutCaps& caps) override;
  MmResult Open(MidiOutHandle* handle, std::uint16_t deviceId, WindowHandle callback,
                std::uintptr_t instance, std::uint32_t flags) override;
  MmResult ShortMsg(MidiOutHandle handle, std::uint32_t msg) override;
  MmResult PrepareHeader(MidiOutHandle handle, MidiHeader* header, std::uint32_t size) override;
  MmResult LongMsg(MidiOutHandle handle, MidiHeader* header, std::uint32_t size) override;
  MmResult UnprepareHeader(MidiOutHandle handle, MidiHeader* header, std::uint32_t size) override;
  MmResult Reset(MidiOutHandle handle) override;
  MmResult Close(MidiOutHandle handle) override;

  // What the machine has.
  void SetDevices(std::vector<std::string> names, bool withMapper);
  static constexpr const char* kMapperName = "Microsoft MIDI Mapper";
  // Devices (by 16-bit identifier) that refuse to open, as when another program holds them.
  std::set<std::uint16_t> refuseOpen;
  bool failPrepare = false;
  bool failLongMsg = false;
  bool failShortMsg = false;  // the device takes the message but reports an error
  // Long messages stay queued until the device is reset, or CompleteLongMessages is called.
  bool holdLongMessages = false;
  void CompleteLongMessages();

  enum class Call { Open, ShortMsg, Prepare, LongMsg, Unprepare, Reset, Close };
  struct Event {
    Call call;
    MidiOutHandle handle;
    std::uint16_t deviceId;           // for Open
    std::uint32_t msg;                // for ShortMsg
    std::vector<std::uint8_t> bytes;  // for LongMsg
    std::int64_t time = 0;            // on the virtual clock
  };
  // Every call, in order. Reserved ahead so that recording a short message does not allocate.
  std::vector<Event> events;
  std::vector<std::uint32_t> ShortMessages() const;
  int CountCalls(Call call) const;
  int OpenDevices() const { return static_cast<int>(open_.size()); }
  std::uint16_t DeviceOf(MidiOutHandle handle) const;

 private:
  struct OpenDevice {
    std::uint16_t deviceId;
    WindowHandle callback;
    std::vector<MidiHeader*> queued;
  };
  bool Known(std::uint16_t deviceId) const;
  void Done(MidiOutHandle handle, MidiHeader* header);

  SimWindowSystem& windows_;
  std::vector<std::string> devices_;
  bool mapper_ = false;
  std::map<MidiOutHandle, OpenDevice> open_;
  MidiOutHandle nextHandle_ = 0x5000;
};

class SimGlobalMemory final : public GlobalMemoryService {
 public:
  GlobalHandle Alloc(std::uint32_t flags, std::size_t size) override;
  void* Lock(GlobalHandle handle) override;
  void Unlock(GlobalHandle handle) override;
  void Free(GlobalHandle handle) override;

  // Make the n-th allocation from now fail (1 = the next one); 0 = none fails.
  int failAllocAt = 0;
  bool failLock = false;
  std::size_t LiveBlocks() const { return blocks_.size(); }
  std::size_t SizeOf(GlobalHandle handle) const;
  std::vector<std::uint32_t> allocFlags;

 private:
  struct Block {
    std::vector<std::uint8_t> bytes;
    int locks = 0;
  };
  std::map<GlobalHandle, Block> blocks_;
  GlobalHandle nextHandle_ = 0x9000;
};

// Installs the simulated platform for its lifetime and restores the previous one after.
class SimPlatform {
 public:
  SimPlatform();
  ~SimPlatform();
  SimPlatform(const SimPlatform&) = delete;
  SimPlatform& operator=(const SimPlatform&) = delete;

  SimWindowSystem windows;
  SimMidiOut midi{windows};
  SimGlobalMemory memory;

 private:
  Services previous_;
};

}  // namespace platform::sim
