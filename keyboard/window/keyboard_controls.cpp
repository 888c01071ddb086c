/*
 * Builds the keyboard window's controls from one table and finds them again by name on a form that
 * already has them. Each row ties a member of KeyboardControls to a name, a place, texts and a
 * face, and the member's pointer type decides which class is created. Building stores each new
 * control in its member; finding walks the same rows and fills the same members, so both depend on
 * the names in the table. A new control needs a member and a row, and a new kind also needs an
 * entry in Slot.
 */
#include "keyboard/window/keyboard_controls.h"

#include <type_traits>
#include <variant>

#include "keyboard/window/window_colors.h"

namespace melodan {

namespace {

using C = KeyboardControls;

// The faces the window's controls use; kForm is the window's own font.
enum class Face { kForm, kTitle, kWhite11, kWhite12, kYellow12, kWindowText12, kRecord, kPanel };

platform::TFont FontOf(Face face) {
  struct Spec {
    const char* name;
    int px;
    platform::TColor color;
    bool bold;
  };
  const char* gothic = "ＭＳ Ｐゴシック";
  // The starting value is the look of both kForm and kWhite12, which is why their cases only
  // break. They still differ in Make: a kWhite12 row gets this font set explicitly, a kForm row
  // gets no SetFont call at all.
  Spec spec{gothic, 12, colors::kWhite, false};
  switch (face) {
    case Face::kTitle:
      spec = {"ＭＳ Ｐ明朝", 11, colors::kSilver, true};
      break;
    case Face::kWhite11:
      spec = {gothic, 11, colors::kWhite, false};
      break;
    case Face::kYellow12:
      spec = {gothic, 12, colors::kYellow, false};
      break;
    case Face::kWindowText12:
      spec = {gothic, 12, platform::clWindowText, false};
      break;
    case Face::kRecord:
      // The upright face: its "@" variant is the vertical-writing font, which turns every
      // Japanese character of the record on its side.
      spec = {"ＭＳ ゴシック", 12, colors::kBlack, false};
      break;
    case Face::kPanel:
      spec = {gothic, 12, colors::kBlack, false};
      break;
    case Face::kForm:
    case Face::kWhite12:
      break;
  }
  platform::TFont font;
  font.name = spec.name;
  font.heightPx = spec.px;
  font.color = spec.color;
  font.bold = spec.bold;
  return font;
}

// kInherit makes no SetShowHint call, so the control keeps the setting it was created with; the
// other two override it.
enum class Hints { kInherit, kOn, kOff };

// The member a row fills; its type is the control's kind.
using Slot =
    std::variant<platform::TLabel * C::*, platform::TButton * C::*, platform::TTrackBar * C::*,
                 platform::TUpDown * C::*, platform::TScrollBar * C::*, platform::TImage * C::*,
                 platform::TMemo * C::*, platform::TCustomComboBox * C::*,
                 platform::TCheckBox * C::*, midipipe::TgMpOutPortCombo * C::*>;

// The name must be unique in the table, since FindKeyboardControls stops at the first component
// that bears it. An empty hint means that none is set.
struct Row {
  Slot slot;
  const char* name;
  int left, top, width, height;  // a label of width 0 sizes itself to its text
  const char* caption;
  const char* hint;
  Face face;
  Hints hints;
};

// clang-format off
const Row kRows[] = {
  {&C::titleLabel, "titleLabel", 0, 8, 100, 11, "ＹＵＭＥＫＡＺＥＯＴＯ", "", Face::kTitle, Hints::kInherit},
  {&C::fileInButton, "fileInButton", 104, 0, 57, 25, "ﾌｧｲﾙ入力", "過去に保存した演奏記録ファイルに対して、再生や追加記録できます。", Face::kForm, Hints::kInherit},
  {&C::fileOutButton, "fileOutButton", 160, 0, 57, 25, "ﾌｧｲﾙ出力", "演奏記録をファイルに出力保存できます。", Face::kForm, Hints::kInherit},
  {&C::recordButton, "recordButton", 224, 0, 33, 25, "記録", "演奏記録したい場合は、押して、すみやかに演奏を開始して下さい。", Face::kYellow12, Hints::kInherit},
  {&C::checkButton, "checkButton", 264, 0, 33, 25, "確認", "すみやかに、押して演奏記録を確認して下さい。", Face::kForm, Hints::kInherit},
  {&C::playButton, "playButton", 296, 0, 33, 25, "再生", "とにかく、演奏の先頭から再生されます。", Face::kForm, Hints::kInherit},
  {&C::confirmButton, "confirmButton", 336, 0, 33, 25, "確定", "確認した演奏記録に満足なら、確定して下さい。", Face::kForm, Hints::kInherit},
  {&C::cancelButton, "cancelButton", 368, 0, 33, 25, "取消", "確認した演奏記録に不満なら、取り消しできます。", Face::kForm, Hints::kInherit},
  {&C::helpButton, "helpButton", 408, 0, 17, 17, "?", "ヘルプ", Face::kForm, Hints::kInherit},
  {&C::minimiseButton, "minimiseButton", 424, 0, 17, 17, "_", "最小化", Face::kForm, Hints::kInherit},
  {&C::closeButton, "closeButton", 440, 0, 17, 17, "Ｘ", "終了", Face::kWindowText12, Hints::kInherit},
  {&C::sizeBar, "sizeBar", 400, 16, 57, 17, "", "Ｍｅｌｏｄａｎのサイズを変更できます。", Face::kForm, Hints::kInherit},
  {&C::option1Label, "option1Label", 480, 0, 0, 13, "オプション  １", "", Face::kWhite11, Hints::kOff},
  {&C::loopPlayButton, "loopPlayButton", 480, 16, 57, 17, "ループ再生", "再生を自動的に繰り返します", Face::kWhite11, Hints::kInherit},
  {&C::loopStopButton, "loopStopButton", 480, 32, 57, 17, "ループ停止", "", Face::kWhite11, Hints::kOff},
  {&C::option2Label, "option2Label", 560, 0, 0, 13, "オプション ２", "", Face::kWhite11, Hints::kInherit},
  {&C::normalKeyboardButton, "normalKeyboardButton", 560, 16, 57, 17, "通常鍵盤", "", Face::kWhite11, Hints::kInherit},
  {&C::colorKeyboardButton, "colorKeyboardButton", 560, 32, 57, 17, "子供鍵盤", "カラー鍵盤で、音も弾き易い。", Face::kWhite11, Hints::kInherit},
  {&C::midiButton, "midiButton", 8, 24, 65, 25, "MIDI取得", "他のＭＩＤＩアプリケーションがＭＩＤＩ使用中は取得に失敗します。", Face::kWindowText12, Hints::kInherit},
  {&C::deviceList, "deviceList", 80, 24, 65, 20, "", "ＭＩＤＩデバイス選択", Face::kWhite12, Hints::kInherit},
  {&C::channelLabel, "channelLabel", 152, 32, 0, 13, "ＣＨ", "", Face::kWhite11, Hints::kInherit},
  {&C::channelDisplay, "channelDisplay", 168, 32, 25, 17, "13", "音色", Face::kWhite11, Hints::kOn},
  {&C::channelUpDown, "channelUpDown", 193, 32, 15, 17, "", "１から１６までのチャンネル。起動時は１３  ！", Face::kForm, Hints::kInherit},
  {&C::volumeLabel, "volumeLabel", 216, 32, 0, 13, "音量", "", Face::kWhite11, Hints::kInherit},
  {&C::volumeDisplay, "volumeDisplay", 240, 32, 25, 17, "100", "音量", Face::kWhite11, Hints::kOn},
  {&C::volumeUpDown, "volumeUpDown", 265, 32, 15, 17, "", "５０から１２７までの音量。起動時は１００  ！", Face::kForm, Hints::kInherit},
  // One width, wide enough for "音程=107", so that the note display stays centred.
  {&C::noteDisplay, "noteDisplay", 288, 32, 56, 13, "", "", Face::kWhite11, Hints::kInherit},
  // In the free strip right of the option buttons, clear of the place the window is dragged by:
  // the octave shift, the instrument and the touch option below it.
  {&C::octaveDisplay, "octaveDisplay", 624, 2, 0, 13, "", "Ｚ〜／ と Ｑ〜Ｐ の列で演奏。PageUp/PageDown でオクターブ、Esc で消音", Face::kWhite11, Hints::kInherit},
  {&C::instrumentList, "instrumentList", 624, 16, 90, 20, "", "音色（ＧＭ）", Face::kWhite11, Hints::kInherit},
  {&C::touchBox, "touchBox", 624, 37, 90, 12, "タッチで強弱", "鍵盤の手前ほど強く、奥ほど弱く鳴ります。", Face::kWhite11, Hints::kInherit},
  {&C::speedLabel, "speedLabel", 344, 32, 0, 13, "再生速度", "", Face::kWhite11, Hints::kInherit},
  {&C::speedBar, "speedBar", 392, 32, 65, 9, "", "４倍速から   ２分の１ 倍速まで ", Face::kForm, Hints::kInherit},
  {&C::keyboardImage, "keyboardImage", 10, 50, 700, 70, "", "", Face::kForm, Hints::kInherit},
  {&C::recordView, "recordView", 8, 128, 225, 145, "", "記録してある演奏データです。", Face::kRecord, Hints::kInherit},
  {&C::touchUpButton, "touchUpButton", 240, 128, 89, 25, "←ちょっと手直し", "", Face::kForm, Hints::kOff},
  {&C::helpPanel, "helpPanel", 232, 160, 225, 113, "", "", Face::kPanel, Hints::kInherit},
};
// clang-format on

template <typename T>
T* Make(platform::TForm& form, const Row& row) {
  auto* control = new T(&form);
  control->SetName(row.name);
  control->SetParent(&form);
  control->SetBounds(row.left, row.top, row.width, row.height);
  // Font and caption are both in place before self-sizing is turned on at the end, so a label is
  // measured with its final text and face.
  if (row.face != Face::kForm) control->SetFont(FontOf(row.face));
  if (*row.hint != '\0') control->SetHint(row.hint);
  if (row.hints != Hints::kInherit) control->SetShowHint(row.hints == Hints::kOn);
  // Naming a control gives it its name as its caption, as the platform's forms do; the kinds
  // that show a caption get theirs, an empty one too.
  if constexpr (std::is_base_of_v<platform::TCustomLabel, T> ||
                std::is_same_v<T, platform::TButton> || std::is_same_v<T, platform::TCheckBox>) {
    // The compile-time test drops this call for the other kinds, which therefore need no
    // SetCaption to be usable in a row.
    control->SetCaption(row.caption);
  }
  // Labels without a width size themselves to their text, measured in their font.
  if constexpr (std::is_same_v<T, platform::TLabel>) {
    // Width 0 in the row is the switch: channelLabel has 0 and grows to its text, while titleLabel
    // keeps its 100 pixels.
    if (row.width == 0) control->SetAutoSize(true);
  }
  return control;
}

}  // namespace

platform::TFont KeyboardWindowFont() { return FontOf(Face::kForm); }

void BuildKeyboardControls(platform::TForm& form, KeyboardControls& controls) {
  for (const Row& row : kRows) {
    // The visit turns the row's runtime choice of member into a compile-time type. For a TButton
    // row, controls.*member is a reference to a TButton pointer; stripping the reference and then
    // the pointer leaves TButton, the class that Make creates.
    std::visit(
        [&](auto member) {
          using T = std::remove_pointer_t<std::remove_reference_t<decltype(controls.*member)>>;
          controls.*member = Make<T>(form, row);
        },
        row.slot);
  }
}

// Fills the members from a form whose controls exist already, creating nothing. Each row searches
// the form's components from the start and ends at the first match, so the order of the components
// does not matter.
void FindKeyboardControls(const platform::TComponent& form, KeyboardControls& controls) {
  for (const Row& row : kRows) {
    platform::TComponent* found = nullptr;
    for (int i = 0; i < form.ComponentCount() && found == nullptr; ++i) {
      if (form.Components(i)->Name() == row.name) found = form.Components(i);
    }
    std::visit(
        [&](auto member) {
          using T = std::remove_pointer_t<std::remove_reference_t<decltype(controls.*member)>>;
          // The member is assigned in every case. It becomes null when no component has the name,
          // as a cast of null stays null, and also when the one found is of another kind, so a
          // caller has to allow for null members.
          controls.*member = dynamic_cast<T*>(found);
        },
        row.slot);
  }
}

}  // namespace melodan
