#pragma once
// The keyboard window: a borderless strip with a row of small buttons and settings, the drawn
// keyboard below them and, while a take is recorded and reviewed, the record's text. Every user
// action is one of its handlers; playback waits with Delay, which keeps handling messages, so
// handlers run nested inside a waiting one and the enabled states keep that nesting in order.

#include <cstdint>
#include <string>

#include "keyboard/midipipe/midpipC1.h"
#include "keyboard/midipipe/midpipe1.h"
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

class TForm1 : public platform::TForm {
 public:
  explicit TForm1(platform::TComponent* owner);

  // ---- controls ----
  TLabel* Label4;
  TButton* Button9;   // ﾌｧｲﾙ入力
  TButton* Button10;  // ﾌｧｲﾙ出力
  TButton* Button5;   // 記録
  TButton* Button11;  // 確認
  TButton* Button6;   // 再生
  TButton* Button7;   // 確定
  TButton* Button8;   // 取消
  TButton* Button13;  // ?
  TButton* Button12;  // _
  TButton* Button1;   // Ｘ
  platform::TTrackBar* TrackBar2;
  TLabel* Label8;
  TButton* Button15;  // ループ再生
  TButton* Button16;  // ループ停止
  TLabel* Label9;
  TButton* Button17;  // 通常鍵盤
  TButton* Button18;  // 子供鍵盤
  TButton* Button4;   // MIDI取得 / MIDI解放
  midipipe::TgMpOutPortCombo* gMpOutPortCombo1;
  TLabel* Label6;
  TButton* Button3;  // channel display
  platform::TUpDown* UpDown1;
  TLabel* Label5;
  TButton* Button2;  // volume display
  platform::TUpDown* UpDown2;
  TLabel* Label3;  // note display
  TLabel* Label7;
  platform::TScrollBar* ScrollBar1;
  platform::TImage* Image1;
  platform::TMemo* memo1;
  TButton* Button14;  // ←ちょっと手直し
  platform::TMemo* Memo2;
  platform::TTimer* Timer1;
  platform::TTimer* Timer2;
  platform::TOpenDialog* OpenDialog1;
  platform::TSaveDialog* SaveDialog1;
  midipipe::TgMpCreateNote* gMpCreateNote1;
  midipipe::TgMpdMidiOut* gMpdMidiOut1;
  TLabel* Label1;
  TLabel* Label2;
  platform::TImage* Image2;  // colour keyboard, never shown
  platform::TImage* Image3;  // normal keyboard, never shown

  // ---- window state ----
  bool Recording = false;
  int LineCount = 1;
  int TakeStart = 0;
  int NoteTicks = 0;
  int GapTicks = 0;
  bool PlayWhole = false;
  int SavedHeight = 0;
  int SpeedPercent = 100;
  bool Running = false;
  bool FirstLineOK = false;

  // ---- handlers ----
  void FormCreate();
  void formmousedown(platform::TMouseButton button, platform::TShiftState shift, int x, int y);
  void formmousemove(platform::TShiftState shift, int x, int y);
  void Button1Click();
  void Button12Click();
  void Button13Click();
  void Button4Click();
  void UpDown1Click();
  void UpDown2Click();
  void gMpOutPortCombo1Change();
  void TrackBar2Change();
  void Button17Click();
  void Button18Click();
  // Keyboard (note mapping).
  void img1_mdown(platform::TMouseButton button, int x, int y);
  void img1_mup(platform::TMouseButton button, int x, int y);
  void md(std::uint8_t note);
  void mu();
  // Recording.
  void Button5Click();
  void Timer1Timer();
  void Timer2Timer();
  // Playback.
  void Delay(int ms);
  void Button11Click();
  void Button6Click();
  void Button15Click();
  void Button16Click();
  void Button7Click();
  void Button8Click();
  void ScrollBar1Change();
  // Files and touch-up.
  void Button9Click();
  void first_line_ck();
  void Button10Click();
  void Button14Click();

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
  void AppendLine(const std::string& line);
  void RecordSetting(const char* key, const std::string& value);
  void PlayLine(int index);
  void EnterNormalLayout();
  void SetSpeedBar(bool enabled);
  // Reads a record file into the view as file input does once its dialog has named the file.
  void LoadRecordFile(const std::string& path);
  void RefuseRecordFile(const std::string& message);
  void ResetToMagicLine();
  // Writes every record line to the file the save dialog gives; false when cancelled.
  bool SaveRecordWithDialog();
  void Terminate();

  std::string documentToOpen_;
};

}  // namespace melodan
