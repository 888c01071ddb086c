// The keyboard window: its controls, start-up, and the handlers that belong to the window as a
// whole (drag, minimise, close, help, device, channel, volume, size, keyboard style).

#include "keyboard/window/keyboard_window.h"

#include "keyboard/record/record_format.h"
#include "keyboard/window/instrument_names.h"
#include "platform/core/services.h"
#include "platform/ui/application.h"

namespace melodan {

using platform::TFont;

namespace {

TFont MakeFont(const char* name, int px, platform::TColor color, bool bold = false) {
  TFont font;
  font.name = name;
  font.heightPx = px;
  font.color = color;
  font.bold = bold;
  return font;
}

const char kGothic[] = "ＭＳ Ｐゴシック";

template <typename T>
T* Place(KeyboardWindow* form, const char* name, int left, int top, int width, int height) {
  auto* control = new T(form);
  control->SetName(name);
  control->SetParent(form);
  control->SetBounds(left, top, width, height);
  return control;
}

TButton* MakeButton(KeyboardWindow* form, const char* name, int l, int t, int w, int h,
                    const char* caption, const char* hint) {
  auto* button = Place<TButton>(form, name, l, t, w, h);
  button->SetCaption(caption);
  button->SetHint(hint);
  return button;
}

// Labels size themselves to their text, measured in their font by the platform.
TLabel* MakeLabel(KeyboardWindow* form, const char* name, int l, int t, const char* caption,
                  int px) {
  auto* label = Place<TLabel>(form, name, l, t, 0, px + 2);
  label->SetFont(MakeFont(kGothic, px, colors::kWhite));
  label->SetCaption(caption);
  label->SetAutoSize(true);
  return label;
}

// Text records first and chosen; records are also read from and written as MIDI files.
const char kOpenFilter[] =
    "テキスト・ファイル(*.txt)|*.txt|すべてのファイル(*.*)|*.*|MIDIファイル(*.mid)|*.mid";

}  // namespace

KeyboardWindow::KeyboardWindow(platform::TComponent* owner) : platform::TForm(owner) {
  SetName("keyboardWindow");
  SetCaption("Ｍｅｌｏｄａｎ");
  SetBorderStyle(platform::TFormBorderStyle::bsNone);
  SetCenterOnFirstShow(true);
  SetIconName("MAINICON");
  SetColor(colors::kNavy);
  SetFont(MakeFont(kGothic, 12, colors::kWhite));
  SetShowHint(true);
  SetBounds(0, 0, 629, 357);  // the stored size; start-up makes it 720 × 120
  CreateControls();
  notes_ = std::make_unique<performance::NotePlayer>(*noteCreator);
  player_ = std::make_unique<performance::Player>(document_, recorder_, *notes_,
                                                  static_cast<performance::PlayerHost&>(*this));
  document_.SetView(this);
  ConnectHandlers();
  FinishLoading();
  StartUp();
}

void KeyboardWindow::CreateControls() {
  titleLabel = Place<TLabel>(this, "titleLabel", 0, 8, 100, 11);
  titleLabel->SetCaption("ＹＵＭＥＫＡＺＥＯＴＯ");
  titleLabel->SetAlignment(platform::TAlignment::taCenter);
  titleLabel->SetCenterVertically(true);
  titleLabel->SetFont(MakeFont("ＭＳ Ｐ明朝", 11, colors::kSilver, true));
  // Sized to the text in its font around the centre of its place, so that no letter is cut
  // where the face is a little wider.
  titleLabel->SetAutoSize(true);

  fileInButton = MakeButton(this, "fileInButton", 104, 0, 57, 25, "ﾌｧｲﾙ入力",
                            "過去に保存した演奏記録ファイルに対して、再生や追加記録できます。");
  fileOutButton = MakeButton(this, "fileOutButton", 160, 0, 57, 25, "ﾌｧｲﾙ出力",
                             "演奏記録をファイルに出力保存できます。");
  recordButton = MakeButton(this, "recordButton", 224, 0, 33, 25, "記録",
                            "演奏記録したい場合は、押して、すみやかに演奏を開始して下さい。");
  recordButton->SetFont(MakeFont(kGothic, 12, colors::kYellow));
  checkButton = MakeButton(this, "checkButton", 264, 0, 33, 25, "確認",
                           "すみやかに、押して演奏記録を確認して下さい。");
  playButton = MakeButton(this, "playButton", 296, 0, 33, 25, "再生",
                          "とにかく、演奏の先頭から再生されます。");
  confirmButton = MakeButton(this, "confirmButton", 336, 0, 33, 25, "確定",
                             "確認した演奏記録に満足なら、確定して下さい。");
  cancelButton = MakeButton(this, "cancelButton", 368, 0, 33, 25, "取消",
                            "確認した演奏記録に不満なら、取り消しできます。");
  helpButton = MakeButton(this, "helpButton", 408, 0, 17, 17, "?", "ヘルプ");
  minimiseButton = MakeButton(this, "minimiseButton", 424, 0, 17, 17, "_", "最小化");
  closeButton = MakeButton(this, "closeButton", 440, 0, 17, 17, "Ｘ", "終了");
  closeButton->SetFont(MakeFont(kGothic, 12, platform::clWindowText));

  sizeBar = Place<platform::TTrackBar>(this, "sizeBar", 400, 16, 57, 17);
  sizeBar->SetHint("Ｍｅｌｏｄａｎのサイズを変更できます。");
  sizeBar->SetRange(64, 100);
  sizeBar->SetPosition(100);

  option1Label = MakeLabel(this, "option1Label", 480, 0, "オプション  １", 11);
  option1Label->SetShowHint(false);
  loopPlayButton = MakeButton(this, "loopPlayButton", 480, 16, 57, 17, "ループ再生",
                              "再生を自動的に繰り返します");
  loopPlayButton->SetFont(MakeFont(kGothic, 11, colors::kWhite));
  loopStopButton = MakeButton(this, "loopStopButton", 480, 32, 57, 17, "ループ停止", "");
  loopStopButton->SetFont(MakeFont(kGothic, 11, colors::kWhite));
  loopStopButton->SetShowHint(false);
  option2Label = MakeLabel(this, "option2Label", 560, 0, "オプション ２", 11);
  normalKeyboardButton = MakeButton(this, "normalKeyboardButton", 560, 16, 57, 17, "通常鍵盤", "");
  normalKeyboardButton->SetFont(MakeFont(kGothic, 11, colors::kWhite));
  colorKeyboardButton = MakeButton(this, "colorKeyboardButton", 560, 32, 57, 17, "子供鍵盤",
                                   "カラー鍵盤で、音も弾き易い。");
  colorKeyboardButton->SetFont(MakeFont(kGothic, 11, colors::kWhite));

  midiButton = MakeButton(this, "midiButton", 8, 24, 65, 25, "MIDI取得",
                          "他のＭＩＤＩアプリケーションがＭＩＤＩ使用中は取得に失敗します。");
  midiButton->SetFont(MakeFont(kGothic, 12, platform::clWindowText));

  // The pipe is never shown: the note creator needs no place on the window at all, and the
  // drain only a parent for the hidden window that receives its device's reports.
  noteCreator = new midipipe::TgMpCreateNote(this);
  noteCreator->SetName("noteCreator");
  midiOut = new midipipe::TgMpdMidiOut(this);
  midiOut->SetName("midiOut");
  midiOut->SetVisible(false);
  midiOut->SetParent(this);
  noteCreator->SetReceiver(midiOut);

  deviceList = Place<midipipe::TgMpOutPortCombo>(this, "deviceList", 80, 24, 65, 20);
  deviceList->SetHint("ＭＩＤＩデバイス選択");
  deviceList->SetColor(colors::kNavy);
  deviceList->SetFont(MakeFont(kGothic, 12, colors::kWhite));
  deviceList->SetMidiOut(midiOut);

  channelLabel = MakeLabel(this, "channelLabel", 152, 32, "ＣＨ", 11);
  channelDisplay = MakeButton(this, "channelDisplay", 168, 32, 25, 17, "13", "音色");
  channelDisplay->SetFont(MakeFont(kGothic, 11, colors::kWhite));
  channelDisplay->SetShowHint(true);
  channelUpDown = Place<platform::TUpDown>(this, "channelUpDown", 193, 32, 15, 17);
  channelUpDown->SetHint("１から１６までのチャンネル。起動時は１３  ！");
  channelUpDown->SetAssociate(channelDisplay);
  channelUpDown->SetRange(1, 16);
  channelUpDown->SetPosition(13);

  volumeLabel = MakeLabel(this, "volumeLabel", 216, 32, "音量", 11);
  volumeDisplay = MakeButton(this, "volumeDisplay", 240, 32, 25, 17, "100", "音量");
  volumeDisplay->SetFont(MakeFont(kGothic, 11, colors::kWhite));
  volumeDisplay->SetShowHint(true);
  volumeUpDown = Place<platform::TUpDown>(this, "volumeUpDown", 265, 32, 15, 17);
  volumeUpDown->SetHint("５０から１２７までの音量。起動時は１００  ！");
  volumeUpDown->SetAssociate(volumeDisplay);
  volumeUpDown->SetRange(50, 127);
  volumeUpDown->SetPosition(100);

  noteDisplay = MakeLabel(this, "noteDisplay", 288, 32, "", 11);
  // The note display keeps one width, wide enough for "音程=107", so that it stays centred.
  noteDisplay->SetAutoSize(false);
  noteDisplay->SetBounds(288, 32, 56, 13);
  noteDisplay->SetAlignment(platform::TAlignment::taCenter);
  // In the free strip right of the option buttons, clear of the place the window is dragged by.
  octaveDisplay = MakeLabel(this, "octaveDisplay", 624, 2, "", 11);
  // The instrument and the touch option below it, in the same free strip.
  instrumentList = Place<platform::TCustomComboBox>(this, "instrumentList", 624, 16, 90, 20);
  instrumentList->SetStyle(platform::TComboBoxStyle::csDropDownList);
  instrumentList->SetHint("音色（ＧＭ）");
  instrumentList->SetColor(colors::kNavy);
  instrumentList->SetFont(MakeFont(kGothic, 11, colors::kWhite));
  for (int program = 0; program < 128; ++program) {
    instrumentList->AddItem(std::to_string(program + 1) + " " + kInstrumentNames[program]);
  }
  instrumentList->SetItemIndex(0);
  touchBox = Place<platform::TCheckBox>(this, "touchBox", 624, 37, 90, 12);
  touchBox->SetCaption("タッチで強弱");
  touchBox->SetHint("鍵盤の手前ほど強く、奥ほど弱く鳴ります。");
  touchBox->SetColor(colors::kNavy);
  touchBox->SetFont(MakeFont(kGothic, 11, colors::kWhite));
  octaveDisplay->SetHint("Ｚ〜／ と Ｑ〜Ｐ の列で演奏。PageUp/PageDown でオクターブ、Esc で消音");
  speedLabel = MakeLabel(this, "speedLabel", 344, 32, "再生速度", 11);
  speedBar = Place<platform::TScrollBar>(this, "speedBar", 392, 32, 65, 9);
  speedBar->SetHint("４倍速から   ２分の１ 倍速まで ");
  speedBar->SetRange(25, 200);
  speedBar->SetPosition(100);
  speedBar->SetSteps(10, 10);

  keyboardImage = Place<platform::TImage>(this, "keyboardImage", 10, 50, 700, 70);
  keyboardImage->SetHandCursor(true);

  recordView = Place<platform::TMemo>(this, "recordView", 8, 128, 225, 145);
  recordView->SetHint("記録してある演奏データです。");
  // The upright face: its "@" variant is the vertical-writing font, which turns every Japanese
  // character of the record on its side.
  recordView->SetFont(MakeFont("ＭＳ ゴシック", 12, colors::kBlack));
  recordView->SetScrollBars(platform::TScrollStyle::ssBoth);
  touchUpButton = MakeButton(this, "touchUpButton", 240, 128, 89, 25, "←ちょっと手直し", "");
  touchUpButton->SetShowHint(false);
  helpPanel = Place<platform::TMemo>(this, "helpPanel", 232, 160, 225, 113);
  helpPanel->SetBordered(false);
  helpPanel->SetFont(MakeFont(kGothic, 12, colors::kBlack));
  helpPanel->SetReadOnly(true);
  helpPanel->SetScrollBars(platform::TScrollStyle::ssVertical);
  helpPanel->SetLines(record::HelpText());

  noteTimer = new platform::TTimer(this);
  noteTimer->SetName("noteTimer");
  gapTimer = new platform::TTimer(this);
  gapTimer->SetName("gapTimer");
  deviceErrorTimer = new platform::TTimer(this);
  deviceErrorTimer->SetName("deviceErrorTimer");
  openDialog = new platform::TOpenDialog(this);
  saveDialog = new platform::TSaveDialog(this);
  for (platform::TFileDialog* dialog : {static_cast<platform::TFileDialog*>(openDialog),
                                        static_cast<platform::TFileDialog*>(saveDialog)}) {
    dialog->DefaultExt = "txt";
    dialog->Filter = kOpenFilter;
    dialog->FilterIndex = 1;
  }
}

void KeyboardWindow::ConnectHandlers() {
  OnMouseDown = [this](platform::TComponent*, platform::TMouseButton b, platform::TShiftState s,
                       int x, int y) { SurfaceMouseDown(b, s, x, y); };
  OnMouseMove = [this](platform::TComponent*, platform::TShiftState s, int x, int y) {
    SurfaceMouseMove(s, x, y);
  };
  OnClose = [this](platform::TComponent*) { CloseNow(); };
  auto click = [this](TButton* button, void (KeyboardWindow::*handler)()) {
    button->OnClick = [this, handler](platform::TComponent*) { (this->*handler)(); };
  };
  click(closeButton, &KeyboardWindow::CloseClick);
  click(midiButton, &KeyboardWindow::MidiClick);
  click(recordButton, &KeyboardWindow::RecordClick);
  click(playButton, &KeyboardWindow::PlayClick);
  click(confirmButton, &KeyboardWindow::ConfirmClick);
  click(cancelButton, &KeyboardWindow::CancelClick);
  click(fileInButton, &KeyboardWindow::FileInClick);
  click(fileOutButton, &KeyboardWindow::FileOutClick);
  click(checkButton, &KeyboardWindow::CheckClick);
  click(minimiseButton, &KeyboardWindow::MinimiseClick);
  click(helpButton, &KeyboardWindow::HelpClick);
  click(touchUpButton, &KeyboardWindow::TouchUpClick);
  click(loopPlayButton, &KeyboardWindow::LoopPlayClick);
  click(loopStopButton, &KeyboardWindow::LoopStopClick);
  click(normalKeyboardButton, &KeyboardWindow::NormalKeyboardClick);
  click(colorKeyboardButton, &KeyboardWindow::ColorKeyboardClick);
  channelUpDown->OnClick = [this](platform::TComponent*, platform::TUDBtnType) { ChannelClick(); };
  volumeUpDown->OnClick = [this](platform::TComponent*, platform::TUDBtnType) { VolumeClick(); };
  deviceList->OnChange = [this](platform::TComponent*) { DeviceChange(); };
  sizeBar->OnChange = [this](platform::TComponent*) { SizeChange(); };
  speedBar->OnChange = [this](platform::TComponent*) { SpeedChange(); };
  keyboardImage->OnMouseDown = [this](platform::TComponent*, platform::TMouseButton b,
                                      platform::TShiftState, int x,
                                      int y) { KeyboardMouseDown(b, x, y); };
  keyboardImage->OnMouseUp = [this](platform::TComponent*, platform::TMouseButton b,
                                    platform::TShiftState, int x,
                                    int y) { KeyboardMouseUp(b, x, y); };
  noteTimer->OnTimer = [this](platform::TComponent*) { NoteTimerTick(); };
  deviceErrorTimer->OnTimer = [this](platform::TComponent*) { ShowDeviceRefusal(); };
  midiOut->OnDeviceError = [this](platform::MmResult result) { DeviceRefused(result); };
  // What the user types in the record view is the record.
  recordView->OnChange = [this](platform::TComponent*) {
    document_.EditedByUser(recordView->Lines());
  };
  gapTimer->OnTimer = [this](platform::TComponent*) { GapTimerTick(); };
  instrumentList->OnChange = [this](platform::TComponent*) { InstrumentChange(); };
  touchBox->OnClick = [this](platform::TComponent*) { TouchClick(); };
  OnKeyPreviewDown = [this](platform::TComponent*, const platform::KeyStroke& key) {
    return KeyPressed(key);
  };
  OnKeyPreviewUp = [this](platform::TComponent*, const platform::KeyStroke& key) {
    return KeyReleased(key);
  };
}

void KeyboardWindow::StartUp() {
  SetColor(colors::kNavy);
  SetBounds(Left(), Top(), 720, 120);
  channelUpDown->SetPosition(13);
  channelDisplay->SetCaption("13");
  volumeUpDown->SetPosition(100);
  volumeDisplay->SetCaption("100");
  notes_->SetChannel(static_cast<std::uint8_t>(std::stoi(channelDisplay->Caption())));
  notes_->SetVelocity(static_cast<std::uint8_t>(std::stoi(volumeDisplay->Caption())));
  keyboardImage->SetBounds(10, 50, 700, 70);
  recorder_.StopRecording();
  document_.Replace({record::kMagic});
  recorder_.SetLineCount(1);
  document_.SetModified(false);
  noteTimer->SetInterval(0);
  gapTimer->SetInterval(0);
  recordButton->SetEnabled(true);
  for (TButton* b : {checkButton, confirmButton, cancelButton, playButton, fileOutButton})
    b->SetEnabled(false);
  deviceList->SetBounds(80, 24, 65, 20);
  speedBar->SetPosition(100);
  player_->SetSpeedPercent(100);
  speedBar->SetEnabled(false);
  midiOut->SetActive(false);
  SetHint(kStartHint);
  SetColor(colors::kNavy);
  recordView->SetReadOnly(true);
  loopPlayButton->SetEnabled(false);
  loopStopButton->SetEnabled(false);
  keyboardImage->SetPicture(kNormalKeyboard);
  normalKeyboardButton->SetEnabled(false);
  helpPanel->SetVisible(false);
  ShowOctaveShift();
}

void KeyboardWindow::SurfaceMouseDown(platform::TMouseButton, platform::TShiftState, int, int) {}

void KeyboardWindow::SurfaceMouseMove(platform::TShiftState shift, int x, int y) {
  // No caption bar: the window is moved by dragging its own surface.
  if (shift.left) platform::Windows().StartWindowDrag(*this, x, y);
}

void KeyboardWindow::MinimiseClick() { SetWindowState(platform::TWindowState::wsMinimized); }

void KeyboardWindow::Terminate() { platform::Application().Terminate(); }

void KeyboardWindow::CloseNow() {
  player_->Stop();
  Terminate();
}

void KeyboardWindow::CloseClick() {
  player_->Stop();
  midiOut->SetActive(false);
  Delay(500);
  midiOut->SetActive(true);
  if (!document_.Modified()) {
    Terminate();
    return;
  }
  const int answer = platform::Windows().ShowMessageBox(
      "演奏記録が変更されている可能性があります。\r\nファイル出力しますか？",
      platform::Application().Title, platform::mb::kYesNoCancel | platform::mb::kIconWarning);
  if (answer == platform::mb::kIdYes) {
    if (SaveRecordWithDialog()) Terminate();
  } else if (answer == platform::mb::kIdNo) {
    Terminate();
  }
}

void KeyboardWindow::HelpClick() {
  const int answer = platform::Windows().ShowMessageBox(
      "ＹＵＭＥＫＡＺＥＯＴＯのＭｅｌｏｄａｎ\r\n"
      "Copyright (C) ＹＵＭＥＫＡＺＥＯＴＯ\r\n\r\n"
      "説明書（melodan_README.htm）を開きますか？",
      platform::Application().Title, platform::mb::kYesNo | platform::mb::kIconQuestion);
  if (answer == platform::mb::kIdYes) platform::Windows().ShellOpen("melodan_README.htm");
}

void KeyboardWindow::MidiClick() {
  if (midiOut->Active()) {
    // A device that goes on sounding elsewhere (a synthesizer behind a mapper) is silenced too.
    notes_->Panic();
    midiOut->SetActive(false);
    midiButton->SetCaption("MIDI取得");
    midiButton->SetHint("他のＭＩＤＩアプリケーションがＭＩＤＩ使用中は取得に失敗します。");
    return;
  }
  midiOut->SetActive(true);
  deviceRefusal_ = platform::kMmNoError;
  deviceRefusalShown_ = false;
  // The device starts with a sound of its own; it plays the one the list shows.
  SendShownInstrument();
  midiButton->SetCaption("MIDI解放");
  midiButton->SetHint("音が暴走して止まらない時でも、解放すればすべて音は消えます。");
  SetHint("");
}

void KeyboardWindow::DeviceRefused(platform::MmResult result) {
  if (deviceRefusal_ != platform::kMmNoError || deviceRefusalShown_) return;
  deviceRefusal_ = result;
  deviceErrorTimer->SetInterval(1);
}

void KeyboardWindow::ShowDeviceRefusal() {
  deviceErrorTimer->SetInterval(0);
  if (deviceRefusalShown_) return;
  deviceRefusalShown_ = true;
  platform::Windows().ShowMessageBox(
      "ＭＩＤＩ機器が送信を受け付けませんでした（エラー番号 " + std::to_string(deviceRefusal_) +
          "）。\r\n機器の接続を確かめ、「MIDI解放」してから「MIDI取得」し直してください。",
      platform::Application().Title, platform::mb::kOk | platform::mb::kIconWarning);
}

void KeyboardWindow::ChannelClick() {
  channelDisplay->SetCaption(std::to_string(channelUpDown->Position()));
  notes_->SetChannel(static_cast<std::uint8_t>(std::stoi(channelDisplay->Caption())));
  recorder_.SettingChanged(record::kChannel, channelDisplay->Caption());
}

void KeyboardWindow::VolumeClick() {
  volumeDisplay->SetCaption(std::to_string(volumeUpDown->Position()));
  notes_->SetVelocity(static_cast<std::uint8_t>(std::stoi(volumeDisplay->Caption())));
  recorder_.SettingChanged(record::kVelocity, volumeDisplay->Caption());
}

void KeyboardWindow::DeviceChange() {
  recorder_.DeviceChosen(deviceList->DevN());
  if (midiOut->Active()) SendShownInstrument();
}

std::optional<std::uint8_t> KeyboardWindow::ShownInstrument() const {
  const int program = instrumentList->ItemIndex();
  if (program < 0 || program > 127) return std::nullopt;
  return static_cast<std::uint8_t>(program);
}

void KeyboardWindow::SendShownInstrument() {
  if (const std::optional<std::uint8_t> program = ShownInstrument()) {
    notes_->ChangeProgram(*program);
  }
}

void KeyboardWindow::InstrumentChange() {
  const std::optional<std::uint8_t> program = ShownInstrument();
  if (!program) return;
  notes_->ChangeProgram(*program);
  recorder_.ProgramChosen(*program);
}

void KeyboardWindow::TouchClick() {
  if (touchBox->Checked()) return;
  // Back to the volume the up-down holds; a take records the change like any volume change.
  if (volumeDisplay->Caption() == std::to_string(volumeUpDown->Position())) return;
  volumeDisplay->SetCaption(std::to_string(volumeUpDown->Position()));
  notes_->SetVelocity(static_cast<std::uint8_t>(volumeUpDown->Position()));
  recorder_.SettingChanged(record::kVelocity, volumeDisplay->Caption());
}

void KeyboardWindow::LineAppended(const std::string& line) { recordView->Add(line); }

void KeyboardWindow::LineDeleted(int index) { recordView->Delete(index); }

void KeyboardWindow::LinesReplaced(const std::vector<std::string>& lines) {
  recordView->SetLines(lines);
}

void KeyboardWindow::SizeChange() {
  const int p = sizeBar->Position();
  SetBounds(Left(), Top(), p * 720 / 100, p * 70 / 100 + keyboardImage->Top());
  keyboardImage->SetBounds(keyboardImage->Left(), keyboardImage->Top(), p * 700 / 100,
                           p * 70 / 100);
}

void KeyboardWindow::NormalKeyboardClick() {
  keyboardImage->SetPicture(kNormalKeyboard);
  normalKeyboardButton->SetEnabled(false);
  colorKeyboardButton->SetEnabled(true);
}

void KeyboardWindow::ColorKeyboardClick() {
  keyboardImage->SetPicture(kColorKeyboard);
  colorKeyboardButton->SetEnabled(false);
  normalKeyboardButton->SetEnabled(true);
}

}  // namespace melodan
