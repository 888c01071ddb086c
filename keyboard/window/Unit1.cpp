// The keyboard window: its controls, start-up, and the handlers that belong to the window as a
// whole (drag, minimise, close, help, device, channel, volume, size, keyboard style).

#include "keyboard/window/Unit1.h"

#include "keyboard/record/record_format.h"
#include "platform/core/services.h"
#include "platform/ui/application.h"

namespace melodan {

using platform::TFont;

namespace {

// Starts from a default TFont and sets only face, pixel height, colour and weight; everything else
// about the font stays as TFont makes it.
TFont MakeFont(const char* name, int px, platform::TColor color, bool bold = false) {
  TFont font;
  font.name = name;
  font.heightPx = px;
  font.color = color;
  font.bold = bold;
  return font;
}

const char kGothic[] = "ＭＳ Ｐゴシック";

// The name is set before anything else because naming a control also gives it that name as its
// caption. MakeButton and MakeLabel set the real caption after this returns, so it has the last
// word.
template <typename T>
T* Place(TForm1* form, const char* name, int left, int top, int width, int height) {
  auto* control = new T(form);
  control->SetName(name);
  control->SetParent(form);
  control->SetBounds(left, top, width, height);
  return control;
}

TButton* MakeButton(TForm1* form, const char* name, int l, int t, int w, int h, const char* caption,
                    const char* hint) {
  auto* button = Place<TButton>(form, name, l, t, w, h);
  button->SetCaption(caption);
  button->SetHint(hint);
  return button;
}

// Labels size themselves to their text, measured in their font by the platform.
TLabel* MakeLabel(TForm1* form, const char* name, int l, int t, const char* caption, int px) {
  // The label starts with width 0 and a height two pixels above the font's, 13 for an 11 pixel
  // face. Font and caption are set before self-sizing is turned on, so the measuring works on the
  // final text in its final face.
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

// The order matters. CreateControls fills the member pointers, ConnectHandlers dereferences them,
// and FormCreate comes last because it sets positions and captions on controls that must already
// exist. As the handlers are attached only after CreateControls, the ranges and positions set
// there cannot reach a handler while half of the window is still missing.
TForm1::TForm1(platform::TComponent* owner) : platform::TForm(owner) {
  SetName("Form1");
  SetCaption("Ｍｅｌｏｄａｎ");
  SetBorderStyle(platform::TFormBorderStyle::bsNone);
  SetCenterOnFirstShow(true);
  SetIconName("MAINICON");
  SetColor(colors::kNavy);
  SetFont(MakeFont(kGothic, 12, colors::kWhite));
  SetShowHint(true);
  SetBounds(0, 0, 629, 357);  // the stored size; start-up makes it 720 × 120
  CreateControls();
  ConnectHandlers();
  FinishLoading();
  FormCreate();
}

void TForm1::CreateControls() {
  Label4 = Place<TLabel>(this, "Label4", 0, 8, 100, 11);
  Label4->SetCaption("ＹＵＭＥＫＡＺＥＯＴＯ");
  Label4->SetAlignment(platform::TAlignment::taCenter);
  Label4->SetCenterVertically(true);
  Label4->SetFont(MakeFont("ＭＳ Ｐ明朝", 11, colors::kSilver, true));
  // Sized to the text in its font around the centre of its place, so that no letter is cut
  // where the face is a little wider.
  Label4->SetAutoSize(true);

  Button9 = MakeButton(this, "Button9", 104, 0, 57, 25, "ﾌｧｲﾙ入力",
                       "過去に保存した演奏記録ファイルに対して、再生や追加記録できます。");
  Button10 = MakeButton(this, "Button10", 160, 0, 57, 25, "ﾌｧｲﾙ出力",
                        "演奏記録をファイルに出力保存できます。");
  Button5 = MakeButton(this, "Button5", 224, 0, 33, 25, "記録",
                       "演奏記録したい場合は、押して、すみやかに演奏を開始して下さい。");
  Button5->SetFont(MakeFont(kGothic, 12, colors::kYellow));
  Button11 = MakeButton(this, "Button11", 264, 0, 33, 25, "確認",
                        "すみやかに、押して演奏記録を確認して下さい。");
  Button6 =
      MakeButton(this, "Button6", 296, 0, 33, 25, "再生", "とにかく、演奏の先頭から再生されます。");
  Button7 = MakeButton(this, "Button7", 336, 0, 33, 25, "確定",
                       "確認した演奏記録に満足なら、確定して下さい。");
  Button8 = MakeButton(this, "Button8", 368, 0, 33, 25, "取消",
                       "確認した演奏記録に不満なら、取り消しできます。");
  Button13 = MakeButton(this, "Button13", 408, 0, 17, 17, "?", "ヘルプ");
  Button12 = MakeButton(this, "Button12", 424, 0, 17, 17, "_", "最小化");
  Button1 = MakeButton(this, "Button1", 440, 0, 17, 17, "Ｘ", "終了");
  Button1->SetFont(MakeFont(kGothic, 12, platform::clWindowText));

  TrackBar2 = Place<platform::TTrackBar>(this, "TrackBar2", 400, 16, 57, 17);
  TrackBar2->SetHint("Ｍｅｌｏｄａｎのサイズを変更できます。");
  // 64 is the smallest size at which the strip still holds everything up to the close button.
  // TrackBar2Change makes the window 64 * 720 / 100 = 460 pixels wide there, and Button1 ends at
  // 440 + 17 = 457; at 63 the width would be 453. The option buttons from 480 on go out of view on
  // the way.
  TrackBar2->SetRange(64, 100);
  TrackBar2->SetPosition(100);

  Label8 = MakeLabel(this, "Label8", 480, 0, "オプション  １", 11);
  Label8->SetShowHint(false);
  Button15 =
      MakeButton(this, "Button15", 480, 16, 57, 17, "ループ再生", "再生を自動的に繰り返します");
  Button15->SetFont(MakeFont(kGothic, 11, colors::kWhite));
  Button16 = MakeButton(this, "Button16", 480, 32, 57, 17, "ループ停止", "");
  Button16->SetFont(MakeFont(kGothic, 11, colors::kWhite));
  Button16->SetShowHint(false);
  Label9 = MakeLabel(this, "Label9", 560, 0, "オプション ２", 11);
  Button17 = MakeButton(this, "Button17", 560, 16, 57, 17, "通常鍵盤", "");
  Button17->SetFont(MakeFont(kGothic, 11, colors::kWhite));
  Button18 =
      MakeButton(this, "Button18", 560, 32, 57, 17, "子供鍵盤", "カラー鍵盤で、音も弾き易い。");
  Button18->SetFont(MakeFont(kGothic, 11, colors::kWhite));

  Button4 = MakeButton(this, "Button4", 8, 24, 65, 25, "MIDI取得",
                       "他のＭＩＤＩアプリケーションがＭＩＤＩ使用中は取得に失敗します。");
  Button4->SetFont(MakeFont(kGothic, 12, platform::clWindowText));

  // The pipe sits below the area that is ever in view.
  gMpCreateNote1 = Place<midipipe::TgMpCreateNote>(this, "gMpCreateNote1", 8, 296, 120, 12);
  gMpdMidiOut1 = Place<midipipe::TgMpdMidiOut>(this, "gMpdMidiOut1", 8, 320, 120, 12);
  // The two ends are joined once both exist: notes made by gMpCreateNote1 go to gMpdMidiOut1, and
  // the device list below is tied to the same output. A second output object would split playing
  // from device choice.
  gMpCreateNote1->SetReceiver(gMpdMidiOut1);
  Label1 = MakeLabel(this, "Label1", 136, 296, "ＭＩＤＩ クリエイト", 12);
  Label2 = MakeLabel(this, "Label2", 136, 320, "ＭＩＤＩ 出力", 12);

  gMpOutPortCombo1 = Place<midipipe::TgMpOutPortCombo>(this, "gMpOutPortCombo1", 80, 24, 65, 20);
  gMpOutPortCombo1->SetHint("ＭＩＤＩデバイス選択");
  gMpOutPortCombo1->SetColor(colors::kNavy);
  gMpOutPortCombo1->SetFont(MakeFont(kGothic, 12, colors::kWhite));
  gMpOutPortCombo1->SetMidiOut(gMpdMidiOut1);

  Label6 = MakeLabel(this, "Label6", 152, 32, "ＣＨ", 11);
  Button3 = MakeButton(this, "Button3", 168, 32, 25, 17, "13", "音色");
  Button3->SetFont(MakeFont(kGothic, 11, colors::kWhite));
  Button3->SetShowHint(true);
  UpDown1 = Place<platform::TUpDown>(this, "UpDown1", 193, 32, 15, 17);
  UpDown1->SetHint("１から１６までのチャンネル。起動時は１３  ！");
  UpDown1->SetAssociate(Button3);
  // This range is what keeps the channel valid: UpDown1Click passes the position on through a cast
  // to std::uint8_t, with no check of its own. It matches the 1 to 16 that the wire code counts
  // in.
  UpDown1->SetRange(1, 16);
  UpDown1->SetPosition(13);

  Label5 = MakeLabel(this, "Label5", 216, 32, "音量", 11);
  Button2 = MakeButton(this, "Button2", 240, 32, 25, 17, "100", "音量");
  Button2->SetFont(MakeFont(kGothic, 11, colors::kWhite));
  Button2->SetShowHint(true);
  UpDown2 = Place<platform::TUpDown>(this, "UpDown2", 265, 32, 15, 17);
  UpDown2->SetHint("５０から１２７までの音量。起動時は１００  ！");
  UpDown2->SetAssociate(Button2);
  // The upper end is the highest velocity a note-on can carry. The lower end stays well above 0,
  // so no setting of this control can produce a velocity outside 1 to 127.
  UpDown2->SetRange(50, 127);
  UpDown2->SetPosition(100);

  Label3 = MakeLabel(this, "Label3", 288, 32, "", 11);
  // The note display keeps one width, wide enough for "音程=107", so that it stays centred.
  Label3->SetAutoSize(false);
  // MakeLabel placed the label with width 0 and turned self-sizing on, so the fixed bounds can
  // only be given once that is off again. Centring needs the real width of 56.
  Label3->SetBounds(288, 32, 56, 13);
  Label3->SetAlignment(platform::TAlignment::taCenter);
  Label7 = MakeLabel(this, "Label7", 344, 32, "再生速度", 11);
  ScrollBar1 = Place<platform::TScrollBar>(this, "ScrollBar1", 392, 32, 65, 9);
  ScrollBar1->SetHint("４倍速から   ２分の１ 倍速まで ");
  // The position reads as a percentage of the playing time, not of the speed, which is why the
  // smaller number is the faster one: by the hint, 25 is 100 / 25 = 4 times the speed and 200 is
  // half of it.
  ScrollBar1->SetRange(25, 200);
  ScrollBar1->SetPosition(100);
  ScrollBar1->SetSteps(10, 10);

  Image1 = Place<platform::TImage>(this, "Image1", 10, 50, 700, 70);
  Image1->SetHandCursor(true);
  // Image2 and Image3 only store the two pictures. Button17Click and Button18Click copy one of
  // them into Image1, which therefore keeps its bounds, cursor and mouse handlers whichever
  // keyboard is drawn.
  Image2 = Place<platform::TImage>(this, "Image2", 10, 400, 700, 70);
  Image2->SetPicture(kColorKeyboard);
  Image2->SetVisible(false);
  Image3 = Place<platform::TImage>(this, "Image3", 10, 480, 700, 70);
  Image3->SetPicture(kNormalKeyboard);
  Image3->SetVisible(false);

  memo1 = Place<platform::TMemo>(this, "memo1", 8, 128, 225, 145);
  memo1->SetHint("記録してある演奏データです。");
  // The upright face: its "@" variant is the vertical-writing font, which turns every Japanese
  // character of the record on its side.
  memo1->SetFont(MakeFont("ＭＳ ゴシック", 12, colors::kBlack));
  memo1->SetScrollBars(platform::TScrollStyle::ssBoth);
  Button14 = MakeButton(this, "Button14", 240, 128, 89, 25, "←ちょっと手直し", "");
  Button14->SetShowHint(false);
  Memo2 = Place<platform::TMemo>(this, "Memo2", 232, 160, 225, 113);
  Memo2->SetBordered(false);
  Memo2->SetFont(MakeFont(kGothic, 12, colors::kBlack));
  Memo2->SetReadOnly(true);
  Memo2->SetScrollBars(platform::TScrollStyle::ssVertical);
  Memo2->SetLines(record::HelpText());

  Timer1 = new platform::TTimer(this);
  Timer1->SetName("Timer1");
  Timer2 = new platform::TTimer(this);
  Timer2->SetName("Timer2");
  OpenDialog1 = new platform::TOpenDialog(this);
  SaveDialog1 = new platform::TSaveDialog(this);
  // Both pointers are cast to the common base because a braced list in a range-for needs elements
  // of one type. Opening and saving thus share the same extension and filter list.
  for (platform::TFileDialog* dialog : {static_cast<platform::TFileDialog*>(OpenDialog1),
                                        static_cast<platform::TFileDialog*>(SaveDialog1)}) {
    dialog->DefaultExt = "txt";
    dialog->Filter = kOpenFilter;
    dialog->FilterIndex = 1;
  }
}

void TForm1::ConnectHandlers() {
  OnMouseDown = [this](platform::TComponent*, platform::TMouseButton b, platform::TShiftState s,
                       int x, int y) { formmousedown(b, s, x, y); };
  OnMouseMove = [this](platform::TComponent*, platform::TShiftState s, int x, int y) {
    formmousemove(s, x, y);
  };
  OnClose = [this](platform::TComponent*) { CloseNow(); };
  // The inner lambda copies the window pointer and the member pointer, so it stays valid after
  // this local helper is gone. Button2 and Button3 get no handler here: they serve as the displays
  // of channel and volume.
  auto click = [this](TButton* button, void (TForm1::*handler)()) {
    button->OnClick = [this, handler](platform::TComponent*) { (this->*handler)(); };
  };
  click(Button1, &TForm1::Button1Click);
  click(Button4, &TForm1::Button4Click);
  click(Button5, &TForm1::Button5Click);
  click(Button6, &TForm1::Button6Click);
  click(Button7, &TForm1::Button7Click);
  click(Button8, &TForm1::Button8Click);
  click(Button9, &TForm1::Button9Click);
  click(Button10, &TForm1::Button10Click);
  click(Button11, &TForm1::Button11Click);
  click(Button12, &TForm1::Button12Click);
  click(Button13, &TForm1::Button13Click);
  click(Button14, &TForm1::Button14Click);
  click(Button15, &TForm1::Button15Click);
  click(Button16, &TForm1::Button16Click);
  click(Button17, &TForm1::Button17Click);
  click(Button18, &TForm1::Button18Click);
  UpDown1->OnClick = [this](platform::TComponent*, platform::TUDBtnType) { UpDown1Click(); };
  UpDown2->OnClick = [this](platform::TComponent*, platform::TUDBtnType) { UpDown2Click(); };
  gMpOutPortCombo1->OnChange = [this](platform::TComponent*) { gMpOutPortCombo1Change(); };
  TrackBar2->OnChange = [this](platform::TComponent*) { TrackBar2Change(); };
  ScrollBar1->OnChange = [this](platform::TComponent*) { ScrollBar1Change(); };
  Image1->OnMouseDown = [this](platform::TComponent*, platform::TMouseButton b,
                               platform::TShiftState, int x, int y) { img1_mdown(b, x, y); };
  Image1->OnMouseUp = [this](platform::TComponent*, platform::TMouseButton b, platform::TShiftState,
                             int x, int y) { img1_mup(b, x, y); };
  Timer1->OnTimer = [this](platform::TComponent*) { Timer1Timer(); };
  Timer2->OnTimer = [this](platform::TComponent*) { Timer2Timer(); };
}

// Puts the window into its starting state: not recording, no MIDI device taken, and a record that
// holds only its magic line. Several values repeat those of CreateControls, so a changed default
// such as channel 13 or volume 100 has to be changed in both places.
void TForm1::FormCreate() {
  SetColor(colors::kNavy);
  // The height is Image1's top of 50 plus its 70 pixels. Whatever is placed from 120 down, such as
  // the record's text, the help text and the stored pictures, lies outside the strip.
  // TrackBar2Change gives the same 720 × 120 at position 100.
  SetBounds(Left(), Top(), 720, 120);
  UpDown1->SetPosition(13);
  Button3->SetCaption("13");
  UpDown2->SetPosition(100);
  Button2->SetCaption("100");
  gMpCreateNote1->SetCh(static_cast<std::uint8_t>(std::stoi(Button3->Caption())));
  gMpCreateNote1->SetVel(static_cast<std::uint8_t>(std::stoi(Button2->Caption())));
  Image1->SetBounds(10, 50, 700, 70);
  Recording = false;
  memo1->Clear();
  memo1->Add(record::kMagic);
  // The magic line just added is the first line counted. Handlers that append a line raise this
  // number along with it.
  LineCount = 1;
  // Cleared after the text has been set up, so that filling in the magic line cannot count as a
  // change; otherwise Button1Click would ask about saving a record nobody has touched.
  memo1->SetModified(false);
  Timer1->SetInterval(0);
  Timer2->SetInterval(0);
  Button5->SetEnabled(true);
  for (TButton* b : {Button11, Button7, Button8, Button6, Button10}) b->SetEnabled(false);
  gMpOutPortCombo1->SetBounds(80, 24, 65, 20);
  ScrollBar1->SetPosition(100);
  SpeedPercent = 100;
  ScrollBar1->SetEnabled(false);
  gMpdMidiOut1->SetActive(false);
  SetHint(kStartHint);
  SetColor(colors::kNavy);
  memo1->SetReadOnly(true);
  Button15->SetEnabled(false);
  Button16->SetEnabled(false);
  // Image1 starts with the normal keyboard, so its button goes off below while Button18 stays on.
  // The two handlers keep this up: the button of the keyboard on show is the disabled one.
  Image1->SetPicture(Image3->Picture());
  Button17->SetEnabled(false);
  Memo2->SetVisible(false);
}

void TForm1::formmousedown(platform::TMouseButton, platform::TShiftState, int, int) {}

void TForm1::formmousemove(platform::TShiftState shift, int x, int y) {
  // No caption bar: the window is moved by dragging its own surface.
  if (shift.left) platform::Windows().StartWindowDrag(*this, x, y);
}

void TForm1::Button12Click() { SetWindowState(platform::TWindowState::wsMinimized); }

void TForm1::Terminate() { platform::Application().Terminate(); }

// Unlike Button1Click, this neither waits nor looks at the record's modified flag, so changes that
// are not saved are dropped without a question.
void TForm1::CloseNow() {
  Running = false;
  Terminate();
}

void TForm1::Button1Click() {
  Running = false;
  // Releasing the device silences notes that are still sounding, as Button4's hint promises. Delay
  // goes on handling messages during the half second, so other handlers may run before the
  // modified flag is read; reading it earlier could miss a change they make.
  gMpdMidiOut1->SetActive(false);
  Delay(500);
  gMpdMidiOut1->SetActive(true);
  if (!memo1->Modified()) {
    Terminate();
    return;
  }
  const int answer = platform::Windows().ShowMessageBox(
      "演奏記録が変更されている可能性があります。\r\nファイル出力しますか？",
      platform::Application().Title, platform::mb::kYesNoCancel | platform::mb::kIconWarning);
  // Yes ends the program only if the record was written: a cancelled save dialog returns false and
  // the window stays open. The Cancel answer matches neither branch and also leaves the program
  // running.
  if (answer == platform::mb::kIdYes) {
    if (SaveRecordWithDialog()) Terminate();
  } else if (answer == platform::mb::kIdNo) {
    Terminate();
  }
}

void TForm1::Button13Click() {
  const int answer = platform::Windows().ShowMessageBox(
      "ＹＵＭＥＫＡＺＥＯＴＯのＭｅｌｏｄａｎ\r\n"
      "Copyright (C) ＹＵＭＥＫＡＺＥＯＴＯ\r\n\r\n"
      "説明書（melodan_README.htm）を開きますか？",
      platform::Application().Title, platform::mb::kYesNo | platform::mb::kIconQuestion);
  if (answer == platform::mb::kIdYes) platform::Windows().ShellOpen("melodan_README.htm");
}

// One button both takes and releases the device, with the output's Active state deciding which.
// Caption and hint name what the next press will do, not what is the case now.
void TForm1::Button4Click() {
  if (gMpdMidiOut1->Active()) {
    gMpdMidiOut1->SetActive(false);
    Button4->SetCaption("MIDI取得");
    Button4->SetHint("他のＭＩＤＩアプリケーションがＭＩＤＩ使用中は取得に失敗します。");
    return;
  }
  gMpdMidiOut1->SetActive(true);
  Button4->SetCaption("MIDI解放");
  Button4->SetHint("音が暴走して止まらない時でも、解放すればすべて音は消えます。");
  // Removes the start hint, which tells the user to press this very button before any sound can be
  // heard. Releasing the device does not bring it back.
  SetHint("");
}

// The caption is the single source here: the number shown is the one parsed for the note creator
// and the one written to the record. Position 5 gives the caption "5", SetCh(5) and, during a
// recording, a channel line with "5".
void TForm1::UpDown1Click() {
  Button3->SetCaption(std::to_string(UpDown1->Position()));
  gMpCreateNote1->SetCh(static_cast<std::uint8_t>(std::stoi(Button3->Caption())));
  if (Recording) RecordSetting(record::kChannel, Button3->Caption());
}

void TForm1::UpDown2Click() {
  Button2->SetCaption(std::to_string(UpDown2->Position()));
  gMpCreateNote1->SetVel(static_cast<std::uint8_t>(std::stoi(Button2->Caption())));
  if (Recording) RecordSetting(record::kVelocity, Button2->Caption());
}

// A device change is noted only during a recording. LineCount is raised by hand beside the append
// so that it keeps matching the text: with only the magic line present it goes from 1 to 2.
void TForm1::gMpOutPortCombo1Change() {
  if (!Recording) return;
  LineCount += 1;
  AppendLine(record::SettingLine(record::kDevice, gMpOutPortCombo1->DevN()));
}

void TForm1::TrackBar2Change() {
  // Multiplying before dividing matters in whole numbers, as p / 100 would be 0 for every size
  // below 100. At 64 the picture becomes 448 × 44 and the window 460 × 94. The top of 50 is added
  // unscaled because the rows of buttons keep their size.
  const int p = TrackBar2->Position();
  SetBounds(Left(), Top(), p * 720 / 100, p * 70 / 100 + Image1->Top());
  Image1->SetBounds(Image1->Left(), Image1->Top(), p * 700 / 100, p * 70 / 100);
}

void TForm1::Button17Click() {
  Image1->SetPicture(Image3->Picture());
  Button17->SetEnabled(false);
  Button18->SetEnabled(true);
}

void TForm1::Button18Click() {
  Image1->SetPicture(Image2->Picture());
  Button18->SetEnabled(false);
  Button17->SetEnabled(true);
}

}  // namespace melodan
