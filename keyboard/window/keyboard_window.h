#pragma once
// The keyboard window: a borderless strip with a row of small buttons and settings, the drawn
// keyboard below them and, while a take is recorded and reviewed, the record's text. Every user
// action is one of its handlers, which hand it to the engine below (the session, the recorder,
// the note player) and show what comes back. The session's state is shown in one place
// (ShowState); playback is scheduled on a timer of the window, so no handler waits and none runs
// nested inside another.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "keyboard/performance/note_player.h"
#include "keyboard/performance/player.h"
#include "keyboard/performance/record_document.h"
#include "keyboard/performance/recorder.h"
#include "keyboard/performance/session.h"
#include "keyboard/window/keyboard_controls.h"
#include "keyboard/window/window_colors.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/timer.h"

namespace melodan {

using platform::TButton;
using platform::TLabel;

class KeyboardWindow : public platform::TForm,
                       private performance::PlayerHost,
                       private performance::SessionHost,
                       private performance::RecordDocument::View,
                       private KeyboardControls {
 public:
  explicit KeyboardWindow(platform::TComponent* owner);

  // ---- the engine below the window ----
  performance::RecordDocument& Document() { return document_; }
  performance::Recorder& TakeRecorder() { return recorder_; }
  performance::NotePlayer& Notes() { return *notes_; }
  // Playback or the close is under way: the window's timers will carry it on.
  bool Busy() const { return session_->Busy() || closeTimer->Running(); }

  // ---- window state ----
  int SavedHeight = 0;  // client height before the record layout was shown

  // ---- handlers ----
  void StartUp();
  void SurfaceMouseDown(platform::TMouseButton button, platform::TShiftState shift, int x, int y);
  void SurfaceMouseMove(platform::TShiftState shift, int x, int y);
  void CloseClick();
  void MinimiseClick();
  void HelpClick();
  void MidiClick();
  void ChannelClick();
  void VolumeClick();
  void DeviceChange();
  void SizeChange();
  void NormalKeyboardClick();
  void ColorKeyboardClick();
  void InstrumentChange();
  // The program the instrument list shows (0..127), if it shows one.
  std::optional<std::uint8_t> ShownInstrument() const;
  // A Program Change to it on the current channel: the device plays what the list shows.
  void SendShownInstrument();
  void TouchClick();
  // The acquired device refused a message: the user hears of it once per acquire.
  void DeviceRefused(platform::MmResult result);
  void ShowDeviceRefusal();
  // Keyboard (note mapping).
  void KeyboardMouseDown(platform::TMouseButton button, int x, int y);
  void KeyboardMouseUp(platform::TMouseButton button, int x, int y);
  // A note from any input (the mouse, the computer keyboard): sounds it, shows it, records it.
  void PressNote(std::uint8_t note);
  void ReleaseNote();
  // The computer keyboard, seen before the focused control: true when the key was taken.
  bool KeyPressed(const platform::KeyStroke& key);
  bool KeyReleased(const platform::KeyStroke& key);
  int OctaveShift() const { return octaveShift_; }
  // Recording.
  void RecordClick();
  void NoteTimerTick();
  void GapTimerTick();
  // Playback.
  void CheckClick();
  void PlayClick();
  void LoopPlayClick();
  void LoopStopClick();
  void ConfirmClick();
  void CancelClick();
  void SpeedChange();
  // Files and touch-up.
  void FileInClick();
  // The first-line check of a read file: false (after its box) when the file is no record.
  bool CheckFirstLine();
  void FileOutClick();
  void TouchUpClick();

  // The program's own close (system close command): ends at once.
  void CloseNow();
  // Reads the named record once the window is up and running, as file input does with a name
  // from its dialog; a file that cannot be read gets the same boxes.
  void OpenDocument(const std::string& path);
  void WndProc(platform::Message& message) override;

  static constexpr const char* kStartHint =
      "「ＭＩＤＩ取得」ボタンを押さないと\r\n         音は出ません。";
  static constexpr const char* kNormalKeyboard = "KEYBOARD_NORMAL";
  static constexpr const char* kColorKeyboard = "KEYBOARD_COLOR";

 private:
  platform::TTimer* noteTimer;
  platform::TTimer* gapTimer;
  // Shows the device's refusal once the handler that met it has returned (never from inside
  // the note path).
  platform::TTimer* deviceErrorTimer;
  // Wakes the player when a wait of playback is over.
  platform::TTimer* playTimer;
  // The close's half second between releasing and acquiring the device again.
  platform::TTimer* closeTimer;
  platform::TOpenDialog* openDialog;
  platform::TSaveDialog* saveDialog;
  midipipe::TgMpCreateNote* noteCreator;
  midipipe::TgMpdMidiOut* midiOut;

  void CreateControls();
  void ConnectHandlers();
  void EnterNormalLayout();
  void SetSpeedBar(bool enabled);
  // The close once the device has been silent for a while.
  void CloseAfterSilence();
  // Reads a record file into the view as file input does once its dialog has named the file.
  void LoadRecordFile(const std::string& path);
  void RefuseRecordFile(const std::string& message);
  void ResetToMagicLine();
  // Writes every record line to the file the save dialog gives; false when cancelled.
  bool SaveRecordWithDialog();
  void Terminate();

  // The session's host and the record view.
  std::int64_t NowUs() override;
  void WakeAt(std::int64_t dueUs) override;
  void CancelWake() override;
  void ShowState(const performance::SessionState& state) override;
  void ReleaseDevice() override;
  void HoldDevice() override;
  void LineAppended(const std::string& line) override;
  void LineDeleted(int index) override;
  void LinesReplaced(const std::vector<std::string>& lines) override;

  void ShowOctaveShift();

  std::string documentToOpen_;
  int octaveShift_ = 0;
  platform::MmResult deviceRefusal_ = platform::kMmNoError;  // the first one since the acquire
  bool deviceRefusalShown_ = false;
  // The scan code of the computer key whose note sounds; 0 when the note (if any) is the
  // mouse's.
  std::uint16_t soundingKey_ = 0;
  performance::RecordDocument document_;
  performance::Recorder recorder_{document_};
  std::unique_ptr<performance::NotePlayer> notes_;
  std::unique_ptr<performance::Player> player_;
  std::unique_ptr<performance::Session> session_;
};

}  // namespace melodan
