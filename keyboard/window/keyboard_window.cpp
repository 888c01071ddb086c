// The keyboard window: its controls, start-up, and the handlers that belong to the window as a
// whole (drag, minimise, close, help, device, channel, volume, size, keyboard style).

#include "keyboard/window/keyboard_window.h"

#include "keyboard/record/record_format.h"
#include "keyboard/window/instrument_names.h"
#include "platform/ui/application.h"
#include "platform/ui/window_system.h"

namespace melodan {

namespace {

// Text records first and chosen; records are also read from and written as MIDI files.
const char kOpenFilter[] =
    "テキスト・ファイル(*.txt)|*.txt|すべてのファイル(*.*)|*.*|MIDIファイル(*.mid)|*.mid";

}  // namespace

// The order of these steps matters. CreateControls makes the note creator that the note player is
// built on; the player takes the note player, and the session takes the player. Handlers are
// connected only once all three exist, because they dereference them, and StartUp comes last
// because it sets state in each of them.
KeyboardWindow::KeyboardWindow(platform::TComponent* owner) : platform::TForm(owner) {
  SetName("keyboardWindow");
  SetCaption("Ｍｅｌｏｄａｎ");
  SetBorderStyle(platform::TFormBorderStyle::bsNone);
  SetCenterOnFirstShow(true);
  SetIconName("MAINICON");
  SetColor(colors::kNavy);
  SetFont(KeyboardWindowFont());
  SetShowHint(true);
  SetBounds(0, 0, 629, 357);  // the stored size; start-up makes it 720 × 120
  CreateControls();
  notes_ = std::make_unique<performance::NotePlayer>(*noteCreator);
  player_ = std::make_unique<performance::Player>(document_, recorder_, *notes_,
                                                  static_cast<performance::PlayerHost&>(*this));
  session_ = std::make_unique<performance::Session>(recorder_, *player_,
                                                    static_cast<performance::SessionHost&>(*this));
  document_.SetView(this);
  ConnectHandlers();
  FinishLoading();
  StartUp();
}

// No handler is attached yet while this runs, so the ranges and positions set here cannot reach
// notes_, player_ or session_, which are still null at this point.
void KeyboardWindow::CreateControls() {
  // The window is passed twice: once as the form that gets the controls, and once as its private
  // KeyboardControls base, whose pointers thereby become members used by name throughout the
  // class.
  BuildKeyboardControls(*this, *this);
  // Sized to the text in its font around the centre of its place, so that no letter is cut
  // where the face is a little wider.
  titleLabel->SetAlignment(platform::TAlignment::taCenter);
  titleLabel->SetCenterVertically(true);
  titleLabel->SetAutoSize(true);
  noteDisplay->SetAlignment(platform::TAlignment::taCenter);

  // Percent of the full size. SizeChange computes the bounds from it, so the lower limit of 64 is
  // also the smallest window.
  sizeBar->SetRange(64, 100);
  sizeBar->SetPosition(100);

  // The pipe is never shown: the note creator needs no place on the window at all, and the
  // drain only a parent for the hidden window that receives its device's reports.
  noteCreator = new midipipe::TgMpCreateNote(this);
  noteCreator->SetName("noteCreator");
  midiOut = new midipipe::TgMpdMidiOut(this);
  midiOut->SetName("midiOut");
  midiOut->SetVisible(false);
  midiOut->SetParent(this);
  // Joins the two ends of the pipe: what the note creator makes goes to midiOut, which holds the
  // device. The device list is tied to the same midiOut below.
  noteCreator->SetReceiver(midiOut);
  deviceList->SetColor(colors::kNavy);
  deviceList->SetMidiOut(midiOut);

  channelUpDown->SetAssociate(channelDisplay);
  channelUpDown->SetRange(1, 16);
  channelUpDown->SetPosition(13);
  volumeUpDown->SetAssociate(volumeDisplay);
  // The up-down cannot go below 50, and 127 is the highest velocity MIDI allows. With touch on, a
  // mouse press may change the display and the player's velocity but not this position, so
  // TouchClick can return to it.
  volumeUpDown->SetRange(50, 127);
  volumeUpDown->SetPosition(100);

  instrumentList->SetStyle(platform::TComboBoxStyle::csDropDownList);
  instrumentList->SetColor(colors::kNavy);
  // An item's index is the program number sent to the device (0..127), while its text counts from
  // 1: item 0 reads "1" and its name. Sorting or inserting entries would break ShownInstrument,
  // which returns the index as the program.
  for (int program = 0; program < 128; ++program) {
    instrumentList->AddItem(std::to_string(program + 1) + " " + kInstrumentNames[program]);
  }
  instrumentList->SetItemIndex(0);
  touchBox->SetColor(colors::kNavy);
  // Percent of the recorded speed; StartUp hands the same 100 to the player as its speed
  // percentage.
  speedBar->SetRange(25, 200);
  speedBar->SetPosition(100);
  speedBar->SetSteps(10, 10);
  keyboardImage->SetHandCursor(true);
  recordView->SetScrollBars(platform::TScrollStyle::ssBoth);
  helpPanel->SetBordered(false);
  helpPanel->SetReadOnly(true);
  helpPanel->SetScrollBars(platform::TScrollStyle::ssVertical);
  helpPanel->SetLines(record::HelpText());

  // An interval of 0 stops a timer. Two of the timers are alternated by the note path: PressNote
  // stops gapTimer and starts noteTimer at 50 ms, and ReleaseNote does the reverse.
  noteTimer = new platform::TTimer(this);
  noteTimer->SetName("noteTimer");
  gapTimer = new platform::TTimer(this);
  gapTimer->SetName("gapTimer");
  deviceErrorTimer = new platform::TTimer(this);
  deviceErrorTimer->SetName("deviceErrorTimer");
  playTimer = new platform::TTimer(this);
  playTimer->SetName("playTimer");
  closeTimer = new platform::TTimer(this);
  closeTimer->SetName("closeTimer");
  openDialog = new platform::TOpenDialog(this);
  saveDialog = new platform::TSaveDialog(this);
  // The casts give both entries one type; a braced list of two different pointer types would not
  // compile in a range-for.
  for (platform::TFileDialog* dialog : {static_cast<platform::TFileDialog*>(openDialog),
                                        static_cast<platform::TFileDialog*>(saveDialog)}) {
    dialog->DefaultExt = "txt";
    dialog->Filter = kOpenFilter;
    dialog->FilterIndex = 1;
  }
}

// Routes each control's event to a method of the window. Most take no arguments, as they read what
// they need from the controls themselves; the lambdas drop the sender.
void KeyboardWindow::ConnectHandlers() {
  OnMouseDown = [this](platform::TComponent*, platform::TMouseButton b, platform::TShiftState s,
                       int x, int y) { SurfaceMouseDown(b, s, x, y); };
  OnMouseMove = [this](platform::TComponent*, platform::TShiftState s, int x, int y) {
    SurfaceMouseMove(s, x, y);
  };
  // The system's close ends the program at once, whereas the window's own close button goes
  // through CloseClick, with its pause and its question about saving.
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
  playTimer->OnTimer = [this](platform::TComponent*) { session_->Due(); };
  closeTimer->OnTimer = [this](platform::TComponent*) { CloseAfterSilence(); };
  midiOut->OnDeviceError = [this](platform::MmResult result) { DeviceRefused(result); };
  // What the user types in the record view is the record.
  recordView->OnChange = [this](platform::TComponent*) {
    document_.EditedByUser(recordView->Lines());
  };
  gapTimer->OnTimer = [this](platform::TComponent*) { GapTimerTick(); };
  instrumentList->OnChange = [this](platform::TComponent*) { InstrumentChange(); };
  touchBox->OnClick = [this](platform::TComponent*) { TouchClick(); };
  // The result tells the platform whether the key was taken; a key answered with false goes on to
  // the focused control.
  OnKeyPreviewDown = [this](platform::TComponent*, const platform::KeyStroke& key) {
    return KeyPressed(key);
  };
  OnKeyPreviewUp = [this](platform::TComponent*, const platform::KeyStroke& key) {
    return KeyReleased(key);
  };
}

// Puts controls, engine and record into one matching first state: channel 13, velocity 100, speed
// 100 percent, device released, and a record of a single line.
void KeyboardWindow::StartUp() {
  SetColor(colors::kNavy);
  SetBounds(Left(), Top(), 720, 120);
  channelUpDown->SetPosition(13);
  channelDisplay->SetCaption("13");
  volumeUpDown->SetPosition(100);
  volumeDisplay->SetCaption("100");
  // Channel and velocity are read back from the captions, so what is displayed is what is played.
  // std::stoi throws on text that is no number, hence the captions are set first.
  notes_->SetChannel(static_cast<std::uint8_t>(std::stoi(channelDisplay->Caption())));
  notes_->SetVelocity(static_cast<std::uint8_t>(std::stoi(volumeDisplay->Caption())));
  // Fits the 720 × 120 window: 10 + 700 leaves a margin of 10 on the right, and 50 + 70 reaches
  // exactly to the bottom edge.
  keyboardImage->SetBounds(10, 50, 700, 70);
  recorder_.StopRecording();
  document_.Replace({record::kMagic});
  // Matches the one magic line just placed in the document.
  recorder_.SetLineCount(1);
  // Cleared after the replacement, so that an untouched window closes without the question about
  // saving.
  document_.SetModified(false);
  noteTimer->SetInterval(0);
  gapTimer->SetInterval(0);
  deviceList->SetBounds(80, 24, 65, 20);
  speedBar->SetPosition(100);
  player_->SetSpeedPercent(100);
  speedBar->SetEnabled(false);
  session_->StartUp();
  midiOut->SetActive(false);
  SetHint(kStartHint);
  recordView->SetReadOnly(true);
  keyboardImage->SetPicture(kNormalKeyboard);
  // The disabled button of the pair marks the keyboard style being shown.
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

// Playback is abandoned before the program ends. Nothing is asked about a changed record, and
// there is no wait for the device.
void KeyboardWindow::CloseNow() {
  player_->Abandon();
  Terminate();
}

// Closing takes two steps so that no handler sleeps: this one releases the device and sets the
// timer, and CloseAfterSilence finishes. The due time is in microseconds: 500 * 1000 + 1 is just
// over half a second. Busy() stays true meanwhile.
void KeyboardWindow::CloseClick() {
  // A second click while the device is silent is the same close.
  if (closeTimer->Running()) return;
  session_->Closing();
  midiOut->SetActive(false);
  // Every note ends with the release; the device is held again half a second later, past it.
  closeTimer->FireOnceAt(platform::Windows().NowUs() + 500 * 1000 + 1);
}

// The device is acquired before the question, so the window can play on if it stays open. It does
// stay open when the user cancels the question, or answers yes and then cancels the save dialog;
// only a finished save or a no ends the program.
void KeyboardWindow::CloseAfterSilence() {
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

// Toggles on whether the device is held, not on the button's caption. The panic has to precede the
// release, as it needs the device to send through.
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
  // Each acquire allows one new refusal box. The reset comes before the program change below,
  // since that message may itself be the first one refused.
  deviceRefusal_ = platform::kMmNoError;
  deviceRefusalShown_ = false;
  // The device starts with a sound of its own; it plays the one the list shows.
  SendShownInstrument();
  midiButton->SetCaption("MIDI解放");
  midiButton->SetHint("音が暴走して止まらない時でも、解放すればすべて音は消えます。");
  SetHint("");
}

// Keeps only the first refusal and leaves the box to the timer, as this may be called in the
// middle of sending a note. If ten messages in a row are refused, the first sets the code and the
// other nine return here, until MidiClick resets both fields.
void KeyboardWindow::DeviceRefused(platform::MmResult result) {
  if (deviceRefusal_ != platform::kMmNoError || deviceRefusalShown_) return;
  deviceRefusal_ = result;
  deviceErrorTimer->SetInterval(1);
}

void KeyboardWindow::ShowDeviceRefusal() {
  // The timer is stopped and the flag set before the box opens, because a message box handles
  // messages while it is up and further ticks or refusals could otherwise open a second one.
  deviceErrorTimer->SetInterval(0);
  if (deviceRefusalShown_) return;
  deviceRefusalShown_ = true;
  platform::Windows().ShowMessageBox(
      "ＭＩＤＩ機器が送信を受け付けませんでした（エラー番号 " + std::to_string(deviceRefusal_) +
          "）。\r\n機器の接続を確かめ、「MIDI解放」してから「MIDI取得」し直してください。",
      platform::Application().Title, platform::mb::kOk | platform::mb::kIconWarning);
}

// One change goes to three places: the display, the note player for the notes to come, and the
// recorder, which gets the value as text. The range 1..16 keeps the narrowing cast exact.
void KeyboardWindow::ChannelClick() {
  channelDisplay->SetCaption(std::to_string(channelUpDown->Position()));
  notes_->SetChannel(static_cast<std::uint8_t>(std::stoi(channelDisplay->Caption())));
  recorder_.SettingChanged(record::kChannel, channelDisplay->Caption());
}

// With touch on, this velocity holds only until a mouse press on the drawn keyboard works out
// another one from where the key is hit.
void KeyboardWindow::VolumeClick() {
  volumeDisplay->SetCaption(std::to_string(volumeUpDown->Position()));
  notes_->SetVelocity(static_cast<std::uint8_t>(std::stoi(volumeDisplay->Caption())));
  recorder_.SettingChanged(record::kVelocity, volumeDisplay->Caption());
}

// The recorder hears of the choice even while no device is held. The program is sent only to a
// held device, so that a newly chosen one plays the instrument shown.
void KeyboardWindow::DeviceChange() {
  recorder_.DeviceChosen(deviceList->DevN());
  if (midiOut->Active()) SendShownInstrument();
}

std::optional<std::uint8_t> KeyboardWindow::ShownInstrument() const {
  const int program = instrumentList->ItemIndex();
  // A negative index means that no entry is selected. The upper limit keeps the value within
  // MIDI's program range, so the cast loses nothing.
  if (program < 0 || program > 127) return std::nullopt;
  return static_cast<std::uint8_t>(program);
}

// Only the device is told. InstrumentChange also tells the recorder, because there the user chose
// the program; an acquire or a change of device is not such a choice.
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

// Switching touch on changes nothing until the next mouse press. Switching it off undoes the last
// touch: with the up-down at 100 and the display at 73, display and player return to 100 and the
// recorder is told; if the display already reads 100, nothing is sent.
void KeyboardWindow::TouchClick() {
  if (touchBox->Checked()) return;
  // Back to the volume the up-down holds; a take records the change like any volume change.
  if (volumeDisplay->Caption() == std::to_string(volumeUpDown->Position())) return;
  volumeDisplay->SetCaption(std::to_string(volumeUpDown->Position()));
  notes_->SetVelocity(static_cast<std::uint8_t>(volumeUpDown->Position()));
  recorder_.SettingChanged(record::kVelocity, volumeDisplay->Caption());
}

// This and the next two methods are the document's view: they repeat its changes in the memo one
// for one, so a line's index is the same in both.
void KeyboardWindow::LineAppended(const std::string& line) { recordView->Add(line); }

void KeyboardWindow::LineDeleted(int index) { recordView->Delete(index); }

void KeyboardWindow::LinesReplaced(const std::vector<std::string>& lines) {
  recordView->SetLines(lines);
}

// Multiplying before dividing keeps the integer arithmetic from falling to 0 below 100 percent. At
// 64 the window is 460 wide and the keyboard 448 × 44, which with its top at 50 gives a height of
// 94. Only the keyboard scales in height; the row above keeps its place. Mouse presses stay on the
// right keys because the note is looked up with the image's current size.
void KeyboardWindow::SizeChange() {
  const int p = sizeBar->Position();
  SetBounds(Left(), Top(), p * 720 / 100, p * 70 / 100 + keyboardImage->Top());
  keyboardImage->SetBounds(keyboardImage->Left(), keyboardImage->Top(), p * 700 / 100,
                           p * 70 / 100);
}

// Only the picture changes: notes are found from the position and size of the image, so both
// styles play alike. Each of the two handlers disables its own button and enables the other,
// leaving exactly one to click.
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
