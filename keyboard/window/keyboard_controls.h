#pragma once
// The keyboard window's controls: the pointers the window works with, and the table they are
// built from (name, kind, place, caption, hint, face). Only the window sees them; tests find a
// control by its name, as the platform does.

#include "keyboard/midipipe/midpipC1.h"
#include "keyboard/midipipe/midpipe1.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/image.h"
#include "platform/ui/memo.h"
#include "platform/ui/std_controls.h"
#include "platform/ui/timer.h"

namespace melodan {

struct KeyboardControls {
  platform::TLabel* titleLabel = nullptr;
  platform::TButton* fileInButton = nullptr;    // ﾌｧｲﾙ入力
  platform::TButton* fileOutButton = nullptr;   // ﾌｧｲﾙ出力
  platform::TButton* recordButton = nullptr;    // 記録
  platform::TButton* checkButton = nullptr;     // 確認
  platform::TButton* playButton = nullptr;      // 再生
  platform::TButton* confirmButton = nullptr;   // 確定
  platform::TButton* cancelButton = nullptr;    // 取消
  platform::TButton* helpButton = nullptr;      // ?
  platform::TButton* minimiseButton = nullptr;  // _
  platform::TButton* closeButton = nullptr;     // Ｘ
  platform::TTrackBar* sizeBar = nullptr;
  platform::TLabel* option1Label = nullptr;
  platform::TButton* loopPlayButton = nullptr;  // ループ再生
  platform::TButton* loopStopButton = nullptr;  // ループ停止
  platform::TLabel* option2Label = nullptr;
  platform::TButton* normalKeyboardButton = nullptr;  // 通常鍵盤
  platform::TButton* colorKeyboardButton = nullptr;   // 子供鍵盤
  platform::TButton* midiButton = nullptr;            // MIDI取得 / MIDI解放
  midipipe::TgMpOutPortCombo* deviceList = nullptr;
  platform::TLabel* channelLabel = nullptr;
  platform::TButton* channelDisplay = nullptr;
  platform::TUpDown* channelUpDown = nullptr;
  platform::TLabel* volumeLabel = nullptr;
  platform::TButton* volumeDisplay = nullptr;
  platform::TUpDown* volumeUpDown = nullptr;
  platform::TLabel* noteDisplay = nullptr;
  platform::TLabel* octaveDisplay = nullptr;  // the computer keyboard's octave shift
  platform::TCustomComboBox* instrumentList = nullptr;
  platform::TCheckBox* touchBox = nullptr;  // velocity by touch
  platform::TLabel* speedLabel = nullptr;
  platform::TScrollBar* speedBar = nullptr;
  platform::TImage* keyboardImage = nullptr;
  platform::TMemo* recordView = nullptr;
  platform::TButton* touchUpButton = nullptr;  // ←ちょっと手直し
  platform::TMemo* helpPanel = nullptr;
};

// The window's own font, which controls without a face of their own use.
platform::TFont KeyboardWindowFont();

// Builds every control of the table on `form`, in the table's order (the tab order), and
// points `controls` at them. What a table row cannot say (ranges, buddies, list entries) the
// window sets after.
void BuildKeyboardControls(platform::TForm& form, KeyboardControls& controls);
// Points `controls` at the controls of the table that `form` owns, found by their names (null
// where it has none), as a view over a window built elsewhere.
void FindKeyboardControls(const platform::TComponent& form, KeyboardControls& controls);

}  // namespace melodan
