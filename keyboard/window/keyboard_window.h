#pragma once
// The keyboard window: a borderless strip with a row of small buttons and settings, the drawn
// keyboard below them and, while a take is recorded and reviewed, the record's text. Every user
// action is one of its handlers; playback waits with Delay, which keeps handling messages, so
// handlers run nested inside a waiting one and the enabled states keep that nesting in order.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "keyboard/midipipe/midpipC1.h"
#include "keyboard/midipipe/midpipe1.h"
#include "keyboard/performance/note_player.h"
#include "keyboard/performance/player.h"
#include "keyboard/performance/record_document.h"
#include "keyboard/performance/recorder.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/image.h"
#include "platform/ui/memo.h"
#include "platform/ui/std_controls.h"
#include "platform/ui/timer.h"

namespace melodan {

using platform::TButton;
using platform::TLabel;

// Window colours, as the platform stores them (0x00BBGGRR).
namespace colors {
inline constexpr platform::TColor kNavy = 0x800000;
inline constexpr platform::TColor kGrey = 0x808080;
inline constexpr platform::TColor kOlive = 0x008080;
inline constexpr platform::TColor kPurple = 0x800080;
inline constexpr platform::TColor kMaroon = 0x000080;
inline constexpr platform::TColor kSilver = 0xC0C0C0;
inline constexpr platform::TColor kYellow = 0x00FFFF;
inline constexpr platform::TColor kWhite = 0xFFFFFF;
inline constexpr platform::TColor kBlack = 0x000000;
}  // namespace colors

class KeyboardWindow : public platform::TForm,
                       private performance::PlayerHost,
                       private performance::RecordDocument::View {
 public:
  explicit KeyboardWindow(platform::TComponent* owner);

  // ---- controls ----
  TLabel* titleLabel;
  TButton* fileInButton;    // ﾌｧｲﾙ入力
  TButton* fileOutButton;   // ﾌｧｲﾙ出力
  TButton* recordButton;    // 記録
  TButton* checkButton;     // 確認
  TButton* playButton;      // 再生
  TButton* confirmButton;   // 確定
  TButton* cancelButton;    // 取消
  TButton* helpButton;      // ?
  TButton* minimiseButton;  // _
  TButton* closeButton;     // Ｘ
  platform::TTrackBar* sizeBar;
  TLabel* option1Label;
  TButton* loopPlayButton;  // ループ再生
  TButton* loopStopButton;  // ループ停止
  TLabel* option2Label;
  TButton* normalKeyboardButton;  // 通常鍵盤
  TButton* colorKeyboardButton;   // 子供鍵盤
  TButton* midiButton;            // MIDI取得 / MIDI解放
  midipipe::TgMpOutPortCombo* deviceList;
  TLabel* channelLabel;
  TButton* channelDisplay;  // channel display
  platform::TUpDown* channelUpDown;
  TLabel* volumeLabel;
  TButton* volumeDisplay;  // volume display
  platform::TUpDown* volumeUpDown;
  TLabel* noteDisplay;    // note display
  TLabel* octaveDisplay;  // the computer keyboard's octave shift
  platform::TCustomComboBox* instrumentList;
  platform::TCheckBox* touchBox;  // velocity by touch
  TLabel* speedLabel;
  platform::TScrollBar* speedBar;
  platform::TImage* keyboardImage;
  platform::TMemo* recordView;
  TButton* touchUpButton;  // ←ちょっと手直し
  platform::TMemo* helpPanel;
  platform::TTimer* noteTimer;
  platform::TTimer* gapTimer;
  // Shows the device's refusal once the handler that met it has returned (never from inside
  // the note path).
  platform::TTimer* deviceErrorTimer;
  platform::TOpenDialog* openDialog;
  platform::TSaveDialog* saveDialog;
  midipipe::TgMpCreateNote* noteCreator;
  midipipe::TgMpdMidiOut* midiOut;

  // ---- the engine below the window ----
  performance::RecordDocument& Document() { return document_; }
  performance::Recorder& TakeRecorder() { return recorder_; }
  performance::Player& RecordPlayer() { return *player_; }
  performance::NotePlayer& Notes() { return *notes_; }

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
  void Delay(int ms);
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
  void CreateControls();
  void ConnectHandlers();
  void EnterNormalLayout();
  void SetSpeedBar(bool enabled);
  // Reads a record file into the view as file input does once its dialog has named the file.
  void LoadRecordFile(const std::string& path);
  void RefuseRecordFile(const std::string& message);
  void ResetToMagicLine();
  // Writes every record line to the file the save dialog gives; false when cancelled.
  bool SaveRecordWithDialog();
  void Terminate();

  // The engine's host and the record view.
  void Wait(int ms) override { Delay(ms); }
  void LineAppended(const std::string& line) override;
  void LineDeleted(int index) override;
  void LinesReplaced(const std::vector<std::string>& lines) override;

  void ShowOctaveShift();

  std::string documentToOpen_;
  int octaveShift_ = 0;
  // A take's pause counter stopped by a right press (the window shows olive) until the next note.
  bool pauseHeld_ = false;
  platform::MmResult deviceRefusal_ = platform::kMmNoError;  // the first one since the acquire
  bool deviceRefusalShown_ = false;
  // The scan code of the computer key whose note sounds; 0 when the note (if any) is the
  // mouse's.
  std::uint16_t soundingKey_ = 0;
  performance::RecordDocument document_;
  performance::Recorder recorder_{document_};
  std::unique_ptr<performance::NotePlayer> notes_;
  std::unique_ptr<performance::Player> player_;
};

}  // namespace melodan
