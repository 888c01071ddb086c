// The installer's controls on the real window system: group boxes, check boxes, one-line edits,
// progress bars, labels over labels and labels of several lines, and the measuring of text.

#include "tests/wine/platform/controls_fixture.h"

namespace controls_test {

using platform::TCheckBox;
using platform::TEdit;
using platform::TGroupBox;
using platform::TProgressBar;

namespace {

// Rows of a picture in which some pixel satisfies `pred`.
template <typename Pred>
std::vector<int> RowsWith(const Picture& picture, Pred pred) {
  std::vector<int> rows;
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) {
      if (pred(picture.At(x, y))) {
        rows.push_back(y);
        break;
      }
    }
  }
  return rows;
}

bool Whitish(std::uint32_t rgb) {
  return ((rgb >> 16) & 0xFF) > 0xC0 && ((rgb >> 8) & 0xFF) > 0xC0 && (rgb & 0xFF) > 0xC0;
}

bool Bluish(std::uint32_t rgb) {
  return ((rgb >> 16) & 0xFF) < 0x60 && ((rgb >> 8) & 0xFF) < 0x60 && (rgb & 0xFF) > 0xA0;
}

}  // namespace

TEST_F(ControlsOnWin32, GroupBoxIsTheParentWindowOfItsControlsOnItsParentsColour) {
  auto* box = Make<TGroupBox>(10, 10, 200, 120);
  box->SetCaption("インストール先");
  auto* check = new TCheckBox(form);
  check->SetParent(box);
  check->SetBounds(10, 20, 150, 20);
  made_.push_back(check);
  int clicks = 0;
  check->OnClick = [&clicks](TComponent*) { ++clicks; };

  const HWND hwnd = Hwnd(*box);
  EXPECT_EQ(ClassOf(hwnd), L"Button");
  EXPECT_EQ(StyleOf(hwnd) & BS_TYPEMASK, DWORD{BS_GROUPBOX});
  EXPECT_TRUE(StyleOf(hwnd) & WS_CLIPCHILDREN);
  EXPECT_EQ(GetParent(Hwnd(*check)), hwnd);
  EXPECT_EQ(TextOf(hwnd), L"インストール先");
  box->SetCaption("別の見出し");
  EXPECT_EQ(TextOf(hwnd), L"別の見出し");

  // Inside the frame, below the caption and away from the check box.
  EXPECT_EQ(Picture::Of(hwnd)->At(100, 100), Rgb(kFormColor));
  // What the check box tells its parent, the box, still reaches the check box's control.
  SendMessageW(Hwnd(*check), BM_CLICK, 0, 0);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(check->Checked());
}

TEST_F(ControlsOnWin32, CheckBoxFollowsTheUsersClicksOnceAndTheProgramsChangesSilently) {
  auto* check = Make<TCheckBox>(10, 10, 150, 20);
  check->SetCaption("デスクトップにアイコンを作る");
  int clicks = 0;
  check->OnClick = [&clicks](TComponent*) { ++clicks; };
  const HWND hwnd = Hwnd(*check);
  EXPECT_EQ(ClassOf(hwnd), L"Button");
  EXPECT_EQ(StyleOf(hwnd) & BS_TYPEMASK, DWORD{BS_CHECKBOX});
  auto windowChecked = [hwnd] { return SendMessageW(hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED; };

  struct Step {
    const char* what;
    std::function<void()> act;
    bool checked;
    int clicks;
  };
  const Step steps[] = {
      {"the user ticks", [hwnd] { SendMessageW(hwnd, BM_CLICK, 0, 0); }, true, 1},
      {"the user clears", [hwnd] { SendMessageW(hwnd, BM_CLICK, 0, 0); }, false, 2},
      {"the program ticks", [check] { check->SetChecked(true); }, true, 2},
      {"the program ticks again", [check] { check->SetChecked(true); }, true, 2},
      {"disabled", [check] { check->SetEnabled(false); }, true, 2},
      {"a click on the disabled box", [hwnd] { SendMessageW(hwnd, BM_CLICK, 0, 0); }, true, 2},
      {"the program clears the disabled box", [check] { check->SetChecked(false); }, false, 2},
      {"enabled, the user ticks",
       [check, hwnd] {
         check->SetEnabled(true);
         SendMessageW(hwnd, BM_CLICK, 0, 0);
       },
       true, 3},
  };
  for (const Step& step : steps) {
    step.act();
    EXPECT_EQ(check->Checked(), step.checked) << step.what;
    EXPECT_EQ(windowChecked(), step.checked) << step.what;
    EXPECT_EQ(clicks, step.clicks) << step.what;
    EXPECT_EQ(IsWindowEnabled(hwnd) != FALSE, check->Enabled()) << step.what;
  }

  // Ticked before its window exists.
  auto* early = Make<TCheckBox>(10, 40, 150, 20, [](TCheckBox* box) { box->SetChecked(true); });
  EXPECT_EQ(SendMessageW(Hwnd(*early), BM_GETCHECK, 0, 0), BST_CHECKED);
}

TEST_F(ControlsOnWin32, EditReportsTheUsersTextOnceAndTakesTheProgramsWithoutEcho) {
  auto* edit = Make<TEdit>(10, 10, 200, 22, [](TEdit* e) { e->SetText("C:\\Program Files"); });
  std::vector<std::string> changes;
  edit->OnChange = [&changes, edit](TComponent*) { changes.push_back(edit->Text()); };
  const HWND hwnd = Hwnd(*edit);
  EXPECT_EQ(ClassOf(hwnd), L"Edit");
  EXPECT_TRUE(StyleOf(hwnd) & ES_AUTOHSCROLL);
  EXPECT_FALSE(StyleOf(hwnd) & ES_MULTILINE);
  EXPECT_TRUE(GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
  EXPECT_EQ(TextOf(hwnd), L"C:\\Program Files");

  // A text put in by the user (pasted, say).
  SendMessageW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"D:\\メロダン"));
  EXPECT_EQ(edit->Text(), "D:\\メロダン");
  EXPECT_EQ(changes, std::vector<std::string>{"D:\\メロダン"});

  // Typed in the middle: the caret stays behind the new letter.
  SendMessageW(hwnd, EM_SETSEL, 3, 3);
  SendMessageW(hwnd, WM_CHAR, L'X', 1);
  EXPECT_EQ(edit->Text(), "D:\\Xメロダン");
  DWORD selStart = 0, selEnd = 0;
  SendMessageW(hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&selStart),
               reinterpret_cast<LPARAM>(&selEnd));
  EXPECT_EQ(selStart, 4u);
  EXPECT_EQ(selEnd, 4u);
  EXPECT_EQ(changes.size(), 2u);

  // The program's text reaches the window and is no change of the user's.
  edit->SetText("E:\\");
  EXPECT_EQ(TextOf(hwnd), L"E:\\");
  EXPECT_EQ(changes.size(), 2u);
}

TEST_F(ControlsOnWin32, ProgressBarTakesRangeStepAndPosition) {
  auto* bar = Make<TProgressBar>(10, 10, 200, 16, [](TProgressBar* b) {
    b->SetRange(0, 1000);
    b->SetPosition(250);
  });
  const HWND hwnd = Hwnd(*bar);
  EXPECT_EQ(ClassOf(hwnd), PROGRESS_CLASSW);
  auto range = [hwnd] {
    return std::pair<LRESULT, LRESULT>{SendMessageW(hwnd, PBM_GETRANGE, TRUE, 0),
                                       SendMessageW(hwnd, PBM_GETRANGE, FALSE, 0)};
  };
  EXPECT_EQ(range(), (std::pair<LRESULT, LRESULT>{0, 1000}));
  EXPECT_EQ(SendMessageW(hwnd, PBM_GETPOS, 0, 0), 250);

  bar->SetPosition(999999);
  EXPECT_EQ(SendMessageW(hwnd, PBM_GETPOS, 0, 0), 1000);
  // A range that leaves the position outside moves it in.
  bar->SetRange(100, 500);
  EXPECT_EQ(range(), (std::pair<LRESULT, LRESULT>{100, 500}));
  EXPECT_EQ(SendMessageW(hwnd, PBM_GETPOS, 0, 0), 500);
  bar->SetPosition(200);
  bar->SetStep(7);
  SendMessageW(hwnd, PBM_STEPIT, 0, 0);
  EXPECT_EQ(SendMessageW(hwnd, PBM_GETPOS, 0, 0), 207);
}

TEST_F(ControlsOnWin32, LabelBreaksLinesAtCrLfAndCrAndLfAlone) {
  struct Case {
    const char* what;
    const char* text;
    bool twoLines;
  };
  const Case cases[] = {
      {"one line", "ＡＢＣ", false},
      {"CR LF", "ＡＢＣ\r\nＡＢＣ", true},
      {"CR alone", "ＡＢＣ\rＡＢＣ", true},
      {"LF alone", "ＡＢＣ\nＡＢＣ", true},
  };
  for (const Case& c : cases) {
    auto* label = Make<TLabel>(10, 10, 200, 80);
    label->SetCaption(c.text);
    const int lineHeight = TextSizeOf(Hwnd(*label), L"Ａ").cy;
    const std::vector<int> rows = RowsWith(*Picture::Of(Hwnd(*label)), Whitish);
    ASSERT_FALSE(rows.empty()) << c.what;
    EXPECT_LT(rows.front(), lineHeight) << c.what;
    EXPECT_EQ(rows.back() >= lineHeight, c.twoLines) << c.what;
    // The caption is the program's, line breaks and all.
    EXPECT_EQ(TextOf(Hwnd(*label)), platform::win32::Wide(c.text)) << c.what;
  }
}

// The installer's backdrop: a blue italic shadow, made first, 2 px right of and below a white
// title; both lie on the form's colour and the white text is on top.
TEST_F(ControlsOnWin32, TransparentLabelShowsTheLabelsBeneathItAndItsTextOnTop) {
  constexpr TColor kTeal = 0x00808000;
  form->SetColor(kTeal);
  auto makeTitle = [this](int offset, TColor color, bool italic) {
    return Make<TLabel>(20 + offset, 20 + offset, 200, 40, [color, italic](TLabel* label) {
      TFont font;
      font.name = "Arial";
      font.charset = platform::TFontCharset::Ansi;
      font.heightPx = 28;
      font.bold = true;
      font.italic = italic;
      font.color = color;
      label->SetFont(font);
      label->SetTransparent(true);
      label->SetCaption("SETUP");
    });
  };
  TLabel* shadow = makeTitle(2, 0xFF0000, true);  // blue
  TLabel* title = makeTitle(0, platform::clWhite, false);
  EXPECT_TRUE(FontOf(Hwnd(*shadow)).lfItalic);
  EXPECT_EQ(FontOf(Hwnd(*shadow)).lfCharSet, ANSI_CHARSET);

  shadow->SetVisible(false);
  const auto alone = Picture::Of(Hwnd(*title));
  shadow->SetVisible(true);
  const auto together = Picture::Of(Hwnd(*title));
  EXPECT_EQ(together->At(together->Width() - 1, together->Height() - 1), Rgb(kTeal));
  EXPECT_GT(together->Count(Bluish), 20) << "the shadow does not show through";
  int whiteCovered = 0;
  int white = 0;
  for (int y = 0; y < alone->Height(); ++y) {
    for (int x = 0; x < alone->Width(); ++x) {
      if (alone->At(x, y) != Rgb(platform::clWhite)) continue;
      ++white;
      if (together->At(x, y) != Rgb(platform::clWhite)) ++whiteCovered;
    }
  }
  EXPECT_GT(white, 20);
  EXPECT_EQ(whiteCovered, 0) << "the shadow lies over the white text";

  // A new text of the shadow shows in the title above it.
  ValidateRect(Hwnd(*title), nullptr);
  shadow->SetCaption("SETUP!");
  EXPECT_TRUE(GetUpdateRect(Hwnd(*title), nullptr, FALSE));

  // An opaque title hides the shadow beneath it.
  title->SetTransparent(false);
  EXPECT_EQ(Picture::Of(Hwnd(*title))->Count(Bluish), 0);
}

TEST_F(ControlsOnWin32, MeasuredTextGrowsWithLinesAndFontAndAutoSizedLabelsTakeIt) {
  TFont small;
  small.heightPx = 12;
  TFont large = small;
  large.heightPx = 16;
  const std::string title = "ＹＵＭＥＫＡＺＥＯＴＯ";
  const platform::TextExtent smallTitle = Windows().MeasureText(small, title);
  const platform::TextExtent largeTitle = Windows().MeasureText(large, title);
  EXPECT_GT(smallTitle.width, 0);
  EXPECT_GT(largeTitle.width, smallTitle.width);
  EXPECT_GT(largeTitle.height, smallTitle.height);

  const platform::TextExtent one = Windows().MeasureText(small, "ＡＢＣ");
  for (const char* two : {"ＡＢＣ\rＡ", "ＡＢＣ\r\nＡ", "ＡＢＣ\nＡ"}) {
    const platform::TextExtent extent = Windows().MeasureText(small, two);
    EXPECT_EQ(extent.width, one.width) << two;
    EXPECT_EQ(extent.height, 2 * one.height) << two;
  }

  auto* label = Make<TLabel>(10, 10, 5, 5, [](TLabel* l) { l->SetAutoSize(true); });
  label->SetCaption("インストールしています\rお待ちください");
  const platform::TextExtent expected =
      Windows().MeasureText(label->EffectiveFont(), label->Caption());
  EXPECT_EQ(label->Width(), expected.width);
  EXPECT_EQ(label->Height(), expected.height);
  RECT client;
  GetClientRect(Hwnd(*label), &client);
  EXPECT_EQ(client.right, expected.width);
  EXPECT_EQ(client.bottom, expected.height);
  // Sized to its text, the label shows all of it: the last line's letters reach its bottom part.
  const std::vector<int> rows = RowsWith(*Picture::Of(Hwnd(*label)), Whitish);
  ASSERT_FALSE(rows.empty());
  EXPECT_GE(rows.back(), expected.height / 2);
}

}  // namespace controls_test
