// Memos on the real window system: the read-only view of our own and the editable edit control.

#include "tests/wine/platform/controls_fixture.h"

namespace controls_test {

// Subclass procedure that notes each message number in the vector whose address came as the
// reference data, then hands the message on so that the control behaves as usual. The vector must
// outlive the subclass.
LRESULT CALLBACK Spy(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
  reinterpret_cast<std::vector<UINT>*>(data)->push_back(msg);
  return DefSubclassProc(hwnd, msg, wParam, lParam);
}

TEST_F(ControlsOnWin32, MemoWindowFollowsScrollBarsBorderAndReadOnly) {
  // The first three fields are set on the memo; `bars` and `exStyle` are the window style bits
  // expected from them.
  struct Case {
    TScrollStyle scrollBars;
    bool bordered;
    bool readOnly;
    DWORD bars;
    DWORD exStyle;
  };
  const Case cases[] = {
      {TScrollStyle::ssBoth, true, false, WS_HSCROLL | WS_VSCROLL, WS_EX_CLIENTEDGE},
      {TScrollStyle::ssVertical, false, false, WS_VSCROLL, 0},
      {TScrollStyle::ssNone, false, true, 0, 0},
      {TScrollStyle::ssVertical, true, true, WS_VSCROLL, WS_EX_CLIENTEDGE},
  };
  for (const Case& c : cases) {
    auto* memo = Make<TMemo>(10, 10, 300, 200, [&c](TMemo* m) {
      m->SetScrollBars(c.scrollBars);
      m->SetBordered(c.bordered);
      m->SetReadOnly(c.readOnly);
    });
    memo->SetLines({"short"});
    // Made editable or read-only later, the memo gets the other kind of window, alike outside.
    for (const bool readOnly : {c.readOnly, !c.readOnly}) {
      // The first pass repeats the setting the memo was made with, the second turns it over, so
      // each case is checked in both kinds of window. The handle is fetched again after the call
      // because the change replaces the window.
      memo->SetReadOnly(readOnly);
      const HWND hwnd = Hwnd(*memo);
      if (readOnly) {
        EXPECT_EQ(ClassOf(hwnd), L"MelodanWindow") << "a read-only memo is a view of our own";
      } else {
        EXPECT_EQ(ClassOf(hwnd), L"Edit");
        const DWORD fixed =
            ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_NOHIDESEL | ES_WANTRETURN;
        // The mask includes ES_READONLY but the expected value does not, so an edit control that
        // is multiline and yet read-only fails here.
        EXPECT_EQ(StyleOf(hwnd) & (fixed | ES_READONLY), fixed);
        // An edit control refuses typing beyond its text limit, and the default limit is far too
        // small for a long record.
        EXPECT_EQ(static_cast<DWORD>(SendMessageW(hwnd, EM_GETLIMITTEXT, 0, 0)), 0x7FFFFFFEu);
      }
      EXPECT_EQ(StyleOf(hwnd) & (WS_HSCROLL | WS_VSCROLL), c.bars) << readOnly;
      EXPECT_EQ(GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_CLIENTEDGE,
                static_cast<LONG_PTR>(c.exStyle))
          << readOnly;
      // The bars show even when the text fits.
      for (const auto& [bar, object] :
           {std::pair{WS_HSCROLL, OBJID_HSCROLL}, std::pair{WS_VSCROLL, OBJID_VSCROLL}}) {
        SCROLLBARINFO info{};
        info.cbSize = sizeof(info);
        // The window style says only that a bar was asked for. The first state entry describes the
        // bar as a whole and tells whether it is really visible.
        GetScrollBarInfo(hwnd, object, &info);
        EXPECT_EQ((info.rgstate[0] & STATE_SYSTEM_INVISIBLE) == 0, (c.bars & bar) != 0) << readOnly;
      }
    }
  }
}

TEST_F(ControlsOnWin32, MemoLinesAreShownAsCrLfTextAndAppendedWithoutResettingIt) {
  TMemo* memo = MakeMemo();
  const HWND hwnd = Hwnd(*memo);
  // The empty middle line shows as two line breaks in a row. No break follows the last line, since
  // that would read back as one more, empty line.
  memo->SetLines({"ノート 60", "", "長さ 120"});
  EXPECT_EQ(TextOf(hwnd), L"ノート 60\r\n\r\n長さ 120");

  std::vector<UINT> seen;
  // The spy goes in after SetLines, so only messages caused by the two appends are counted.
  SetWindowSubclass(hwnd, Spy, 1, reinterpret_cast<DWORD_PTR>(&seen));
  // The caret is put at the start, so an append that wrote at the caret instead of at the end
  // would show in the text.
  SendMessageW(hwnd, EM_SETSEL, 0, 0);
  memo->Add("休み 30");
  memo->Add("");
  RemoveWindowSubclass(hwnd, Spy, 1);
  EXPECT_EQ(TextOf(hwnd), L"ノート 60\r\n\r\n長さ 120\r\n休み 30\r\n");
  EXPECT_EQ(std::count(seen.begin(), seen.end(), WM_SETTEXT), 0) << "the whole text was reset";
  // The peer's own changes are not edits by the user: the empty last line stays a line.
  EXPECT_EQ(memo->Lines(), (std::vector<std::string>{"ノート 60", "", "長さ 120", "休み 30", ""}));

  memo->Clear();
  EXPECT_EQ(TextOf(hwnd), L"");
  // The first line added to an empty memo must not be preceded by a line break, or the memo would
  // begin with an empty line.
  memo->Add("最初");
  EXPECT_EQ(TextOf(hwnd), L"最初");
  memo->SetLines({"a", ""});
  EXPECT_EQ(memo->Count(), 2);
}

TEST_F(ControlsOnWin32, MemoTypingReachesUserEditedAndSetsModified) {
  TMemo* memo = MakeMemo();
  const HWND hwnd = Hwnd(*memo);
  memo->SetLines({"abc", "def"});
  // Modified is cleared first, so that only the edit below can be what sets it.
  memo->SetModified(false);
  // Position 3 lies after "abc" and before its line break. Inserting a break and "あい" there gives
  // "abc", "あい", "def": the new line lands between the two old ones.
  SendMessageW(hwnd, EM_SETSEL, 3, 3);
  SendMessageW(hwnd, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"\r\nあい"));
  EXPECT_EQ(memo->Lines(), (std::vector<std::string>{"abc", "あい", "def"}));
  EXPECT_TRUE(memo->Modified());

  // Everything typed away.
  SendMessageW(hwnd, EM_SETSEL, 0, -1);
  SendMessageW(hwnd, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L""));
  // An empty text reads back as no lines at all, not as one empty line.
  EXPECT_TRUE(memo->Lines().empty());
}

TEST_F(ControlsOnWin32, MemoColoursComeFromTheMemoAndItsFont) {
  TMemo* memo = MakeMemo();
  // Windows colours keep red in the lowest byte, pictures in the highest: 0x00102030 set here is
  // looked for as 0x302010 below, and the font's 0x0000FF is pure red.
  memo->SetColor(0x00102030);
  TFont font;
  font.heightPx = 14;
  font.color = 0x0000FF;
  memo->SetFont(font);
  memo->SetLines({"WWWWWW", "WWWWWW"});
  for (const bool readOnly : {false, true}) {
    memo->SetReadOnly(readOnly);
    const auto shown = Picture::Of(Hwnd(*memo));
    // Text covers only a small part of the memo, so the exact background colour must fill more
    // than half of it.
    EXPECT_GT(shown->CountOf(0x302010), shown->Width() * shown->Height() / 2) << readOnly;
    EXPECT_GT(shown->Count(Reddish), 0) << readOnly;
  }
}

// Which rows of a memo's picture, one row per line wholly in sight, hold text in red.
std::vector<bool> RedRows(HWND hwnd, int lineHeight) {
  const auto picture = Picture::Of(hwnd);
  std::vector<bool> rows;
  // A row cut off by the bottom edge is left out, so the number of rows is also the number of
  // lines that fit wholly.
  for (int top = 0; top + lineHeight <= picture->Height(); top += lineHeight) {
    bool red = false;
    for (int y = top; y < top + lineHeight && !red; ++y) {
      for (int x = 0; x < picture->Width() && !red; ++x) red = Reddish(picture->At(x, y));
    }
    rows.push_back(red);
  }
  return rows;
}

TEST_F(ControlsOnWin32, ReadOnlyMemoPaintsTheLinesInSightAndScrollsByBarWheelAndKeys) {
  auto* memo = Make<TMemo>(10, 10, 300, 200, [](TMemo* m) {
    m->SetScrollBars(TScrollStyle::ssBoth);
    m->SetReadOnly(true);
  });
  memo->SetColor(0x00102030);
  TFont font;
  font.heightPx = 14;
  font.color = 0x0000FF;
  memo->SetFont(font);
  std::vector<std::string> lines;
  // One line in three has text, so a picture that is one or two lines off its scroll position
  // shows a different pattern of rows and fails.
  for (int i = 0; i < 300; ++i) lines.push_back(i % 3 == 0 ? "WWWW" : "");
  memo->SetLines(lines);
  const HWND hwnd = Hwnd(*memo);
  const int lineHeight = TextSizeOf(hwnd, L"").cy;
  const int page = static_cast<int>(RedRows(hwnd, lineHeight).size());
  // The last check below needs a page taller than its three-line text, so that there are empty
  // rows beneath it.
  ASSERT_GT(page, 3);
  // The pattern RedRows should see with line `top` first. Rows past the end of the text count as
  // empty. `lines` is captured by reference, so later changes to it are taken into account; `page`
  // is a fixed copy.
  auto expected = [&lines, page](int top) {
    std::vector<bool> rows;
    for (int i = top; i < top + page; ++i) {
      rows.push_back(i < static_cast<int>(lines.size()) &&
                     !lines[static_cast<std::size_t>(i)].empty());
    }
    return rows;
  };
  const auto shown = Picture::Of(hwnd);
  EXPECT_GT(shown->CountOf(0x302010), shown->Width() * shown->Height() / 2) << "background";
  // nMax is the index of the last line, 299 here, so the number of lines is one more.
  EXPECT_EQ(ScrollInfoOf(hwnd, SB_VERT).nMax + 1, 300);

  // The lines scrolled per wheel notch are a user setting, so it is asked for instead of assumed;
  // 3 stands if the query fails.
  UINT wheelLines = 3;
  SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &wheelLines, 0);
  const int wheel = static_cast<int>(wheelLines);
  auto vertical = [hwnd](WORD code) { return [=] { Scroll(hwnd, WM_VSCROLL, code); }; };
  auto wheelBy = [hwnd](int delta) {
    // The wheel's turn travels in the high word; a negative one is towards the user and scrolls
    // down.
    return [=] { SendMessageW(hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, delta), MAKELPARAM(50, 50)); };
  };
  auto key = [hwnd](UINT vk) { return [=] { SendMessageW(hwnd, WM_KEYDOWN, vk, 1); }; };
  struct Step {
    const char* what;
    std::function<void()> act;
    int top;
  };
  // Each step starts where the one before it ended, so their order matters. With a page of 12 and
  // 3 lines per notch the tops are 0, 1, 13, 16, 13, 12, 24, 23, 288, 288, 0, 12.
  const Step steps[] = {
      {"at first", [] {}, 0},
      {"line down", vertical(SB_LINEDOWN), 1},
      {"page down", vertical(SB_PAGEDOWN), 1 + page},
      {"wheel towards the user", wheelBy(-WHEEL_DELTA), 1 + page + wheel},
      {"wheel away", wheelBy(WHEEL_DELTA), 1 + page},
      {"line up", vertical(SB_LINEUP), page},
      {"page down key", key(VK_NEXT), 2 * page},
      {"up key", key(VK_UP), 2 * page - 1},
      {"bottom", vertical(SB_BOTTOM), 300 - page},
      {"line down at the bottom", vertical(SB_LINEDOWN), 300 - page},
      {"top", vertical(SB_TOP), 0},
      {"page down again", vertical(SB_PAGEDOWN), page},
  };
  for (const Step& step : steps) {
    step.act();
    EXPECT_EQ(ScrollInfoOf(hwnd, SB_VERT).nPos, step.top) << step.what;
    EXPECT_EQ(RedRows(hwnd, lineHeight), expected(step.top)) << step.what;
  }

  // New text of the same length keeps the first line in sight.
  for (std::size_t i = 0; i < lines.size(); ++i) lines[i] = i % 3 == 1 ? "WWWW" : "";
  // The pattern has moved by one line, so rows left unpainted from the old text would be noticed.
  // The last step left the view at `page`, and it must stay there.
  memo->SetLines(lines);
  EXPECT_EQ(RedRows(hwnd, lineHeight), expected(page));
  // An added line comes into sight at the bottom.
  memo->Add("WW");
  lines.push_back("WW");
  // With 301 lines the last full page starts at 301 - page, for instance at 289 when 12 lines fit.
  EXPECT_EQ(ScrollInfoOf(hwnd, SB_VERT).nPos, 301 - page);
  EXPECT_EQ(RedRows(hwnd, lineHeight), expected(301 - page));
  // A text shorter than where the view was starts from its first line, with nothing below.
  lines = {"WWWW", "", "WWWW"};
  memo->SetLines(lines);
  EXPECT_EQ(ScrollInfoOf(hwnd, SB_VERT).nPos, 0);
  EXPECT_EQ(RedRows(hwnd, lineHeight), expected(0));
}

TEST_F(ControlsOnWin32, ReadOnlyMemoScrollsAcrossToTheEndOfItsLongestLine) {
  auto* memo = Make<TMemo>(10, 10, 300, 200, [](TMemo* m) {
    m->SetScrollBars(TScrollStyle::ssBoth);
    m->SetReadOnly(true);
  });
  TFont font;
  font.heightPx = 14;
  font.color = 0x0000FF;
  memo->SetFont(font);
  const std::string longest(120, 'W');
  memo->SetLines({"W", longest, "W"});
  const HWND hwnd = Hwnd(*memo);
  UpdateWindow(hwnd);
  const SIZE text = TextSizeOf(hwnd, platform::win32::Wide(longest));
  RECT client;
  GetClientRect(hwnd, &client);
  // If the long line fitted into the window there would be nothing to scroll, and the checks below
  // would prove nothing.
  ASSERT_GT(text.cx, client.right);
  // The horizontal bar counts pixels, so its range must be at least as wide as the longest line.
  EXPECT_GE(ScrollInfoOf(hwnd, SB_HORZ).nMax + 1, text.cx) << "the end of the line is out of reach";

  // The rightmost red pixel of each line's row, or -1.
  auto rightEnds = [hwnd, height = text.cy] {
    const auto picture = Picture::Of(hwnd);
    // A line with no red pixel in its row keeps -1, which tells "out of sight" from an end at
    // column 0.
    std::vector<int> ends(3, -1);
    for (int row = 0; row < 3; ++row) {
      for (int y = row * height; y < (row + 1) * height; ++y) {
        for (int x = 0; x < picture->Width(); ++x) {
          if (Reddish(picture->At(x, y))) ends[row] = std::max(ends[row], x);
        }
      }
    }
    return ends;
  };
  auto before = rightEnds();
  EXPECT_GE(before[1], client.right - 3) << "the long line runs past the right edge";
  EXPECT_GE(before[0], 0);

  Scroll(hwnd, WM_HSCROLL, SB_RIGHT);
  const SCROLLINFO across = ScrollInfoOf(hwnd, SB_HORZ);
  // At the far right, position plus page reaches exactly one past nMax, so the view cannot run
  // beyond the range.
  EXPECT_EQ(across.nPos + static_cast<int>(across.nPage), across.nMax + 1);
  const auto after = rightEnds();
  EXPECT_EQ(after[0], -1) << "the short lines are scrolled away";
  // The end of the long line, with no more than a few characters' room after it.
  EXPECT_LT(after[1], client.right - 1);
  EXPECT_GT(after[1], client.right - 3 * text.cx / 120);

  Scroll(hwnd, WM_HSCROLL, SB_LEFT);
  EXPECT_EQ(ScrollInfoOf(hwnd, SB_HORZ).nPos, 0);
  EXPECT_EQ(rightEnds(), before);
}

TEST_F(ControlsOnWin32, MemoMadeEditableBecomesAnEditWithItsTextPlaceFirstLineAndTip) {
  auto* memo = Make<TMemo>(10, 10, 300, 200, [](TMemo* m) {
    m->SetScrollBars(TScrollStyle::ssBoth);
    m->SetReadOnly(true);
  });
  // A neighbour in z-order, against which the memo's place is checked each time its window is
  // replaced.
  auto* later = Make<TButton>(320, 10, 60, 25);
  const std::string hint = "記録してある演奏データです。";
  memo->SetHint(hint);
  std::vector<std::string> lines;
  std::wstring joined;
  for (int i = 0; i < 100; ++i) {
    lines.push_back("行 " + std::to_string(i));
    joined += (i > 0 ? L"\r\n" : L"") + platform::win32::Wide(lines.back());
  }
  memo->SetLines(lines);
  memo->SetModified(false);
  const HWND view = Hwnd(*memo);
  Scroll(view, WM_VSCROLL, SB_PAGEDOWN);
  const int top = ScrollInfoOf(view, SB_VERT).nPos;
  ASSERT_GT(top, 0);
  const HWND tooltip = TooltipOf(FormHwnd());
  // The tool count is taken before the change. If it is the same afterwards, the old window's tip
  // was removed when the new one's was added.
  const LRESULT tools = SendMessageW(tooltip, TTM_GETTOOLCOUNT, 0, 0);
  EXPECT_EQ(TipText(FormHwnd(), view), platform::win32::Wide(hint));

  memo->SetReadOnly(false);
  const HWND edit = Hwnd(*memo);
  // The old window is destroyed, so a handle taken before SetReadOnly must not be used after it.
  EXPECT_FALSE(IsWindow(view));
  EXPECT_EQ(ClassOf(edit), L"Edit");
  EXPECT_EQ(TextOf(edit), joined);
  EXPECT_FALSE(memo->Modified()) << "showing the text is no change of it";
  EXPECT_EQ(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0), top);
  RECT bounds;
  GetWindowRect(edit, &bounds);
  // GetWindowRect answers in screen coordinates. Mapped to the form, a memo at 10, 10 of 300 by
  // 200 has its right and bottom edges at 310 and 210.
  MapWindowPoints(nullptr, FormHwnd(), reinterpret_cast<POINT*>(&bounds), 2);
  EXPECT_EQ(std::vector<LONG>({bounds.left, bounds.top, bounds.right, bounds.bottom}),
            std::vector<LONG>({10, 10, 310, 210}));
  // GW_HWNDPREV is the window directly above, so the replacement must lie just below the button,
  // as the old window did.
  EXPECT_EQ(GetWindow(edit, GW_HWNDPREV), Hwnd(*later)) << "the memo left its place in z-order";
  EXPECT_EQ(SendMessageW(tooltip, TTM_GETTOOLCOUNT, 0, 0), tools);
  EXPECT_TRUE(IsToolOf(FormHwnd(), edit));
  EXPECT_FALSE(IsToolOf(FormHwnd(), view));
  EXPECT_EQ(TipText(FormHwnd(), edit), platform::win32::Wide(hint));

  // The user types at the start.
  SendMessageW(edit, EM_SETSEL, 0, 0);
  SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"手直し"));
  lines.front() = "手直し" + lines.front();
  EXPECT_EQ(memo->Lines(), lines);
  EXPECT_TRUE(memo->Modified());

  // Read-only again: the view, with the edited text from the same first line.
  SendMessageW(edit, EM_LINESCROLL, 0, 20);
  // The first line is read back from the control, not worked out, because typing at the start may
  // have moved the view before the scroll.
  const int editTop = static_cast<int>(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0));
  ASSERT_GT(editTop, 0);
  memo->SetReadOnly(true);
  const HWND again = Hwnd(*memo);
  EXPECT_EQ(ClassOf(again), L"MelodanWindow");
  EXPECT_EQ(ScrollInfoOf(again, SB_VERT).nPos, editTop);
  EXPECT_EQ(ScrollInfoOf(again, SB_VERT).nMax + 1, 100);
  EXPECT_TRUE(IsToolOf(FormHwnd(), again));
  EXPECT_EQ(GetWindow(again, GW_HWNDPREV), Hwnd(*later));
  EXPECT_EQ(memo->Lines(), lines);
}

TEST_F(ControlsOnWin32, MemoOfAHundredThousandLinesAreSetAndReadBack) {
  TMemo* memo = MakeMemo();
  const HWND hwnd = Hwnd(*memo);
  constexpr int kLines = 100000;
  std::vector<std::string> lines;
  lines.reserve(kLines);
  // Record lines: a key, then a number; some with note names.
  for (int i = 0; i < kLines; ++i) {
    // The lines vary in number and ending, and one in ten has a character outside ASCII, so
    // reading back is tested on mixed text.
    lines.push_back((i % 2 == 0 ? "noteon_=   " : "timer1_=   ") + std::to_string(i % 128) +
                    (i % 10 == 0 ? " ド" : ""));
  }

  auto start = Clock::now();
  memo->SetLines(lines);
  const double setMs = MsSince(start);
  EXPECT_EQ(SendMessageW(hwnd, EM_GETLINECOUNT, 0, 0), kLines);

  // The user edits the last line: the control reads the whole text back.
  const int length = GetWindowTextLengthW(hwnd);
  // Both ends of the selection are at the text's length, which puts the caret behind the last
  // character.
  SendMessageW(hwnd, EM_SETSEL, length, length);
  start = Clock::now();
  SendMessageW(hwnd, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"0"));
  const double editMs = MsSince(start);
  lines.back() += "0";
  EXPECT_EQ(memo->Lines(), lines);

  start = Clock::now();
  memo->Add("最後");
  const double appendMs = MsSince(start);
  EXPECT_EQ(SendMessageW(hwnd, EM_GETLINECOUNT, 0, 0), kLines + 1);
  // The times are printed only; this test sets no limit on them.
  std::printf("[ measured ] %d lines: set %.1f ms, one typed character %.1f ms, append %.1f ms\n",
              kLines, setMs, editMs, appendMs);
}

TEST_F(ControlsOnWin32, ReadOnlyMemoShowsAHundredThousandLinesAtOnceAndFollowsAppends) {
  auto* memo = Make<TMemo>(10, 10, 300, 200, [](TMemo* m) {
    m->SetScrollBars(TScrollStyle::ssBoth);
    m->SetReadOnly(true);
    TFont font;
    font.name = "ＭＳ ゴシック";
    font.heightPx = 16;
    font.color = platform::clBlack;
    m->SetFont(font);
  });
  const HWND hwnd = Hwnd(*memo);
  constexpr int kLines = 100000;
  std::vector<std::string> lines;
  lines.reserve(kLines);
  std::size_t bytes = 0;
  for (int i = 0; i < kLines; ++i) {
    lines.push_back((i % 2 == 0 ? "ノートオン＝　　" : "タイマー１＝　　") +
                    std::to_string(i % 128) + (i % 10 == 0 ? " ド" : " 音"));
    bytes += lines.back().size();
  }

  auto start = Clock::now();
  memo->SetLines(lines);
  // Painting otherwise waits until the message queue is empty. UpdateWindow forces it now, so the
  // measured time includes the first paint.
  UpdateWindow(hwnd);
  const double setMs = MsSince(start);
  EXPECT_LT(setMs, 1000.0);
  SCROLLINFO vertical = ScrollInfoOf(hwnd, SB_VERT);
  EXPECT_EQ(vertical.nMin, 0);
  EXPECT_EQ(vertical.nMax + 1, kLines);
  // Pixels of the rows from `fromY` to `toY` that are not the memo's background.
  auto textIn = [hwnd](int fromY, int toY) {
    const auto picture = Picture::Of(hwnd);
    // No colour was set on this memo, so its background is the system's window colour, turned into
    // the byte order of the picture.
    const std::uint32_t paper = Rgb(GetSysColor(COLOR_WINDOW));
    int pixels = 0;
    for (int y = fromY; y < toY; ++y) {
      for (int x = 0; x < picture->Width(); ++x) pixels += picture->At(x, y) != paper ? 1 : 0;
    }
    return pixels;
  };
  const int lineHeight = TextSizeOf(hwnd, L"").cy;
  EXPECT_GT(textIn(0, lineHeight), 0) << "the first line is not shown";

  // The thumb dragged far down, beyond what the message's 16 bits carry: the system has moved
  // the bar's thumb and tells the window.
  SCROLLINFO thumb{};
  thumb.cbSize = sizeof(thumb);
  thumb.fMask = SIF_POS;
  thumb.nPos = 70000;
  // Moves the thumb as the system does in a drag. The message below can carry only 70000 & 0xFFFF
  // = 4464, so the window has to ask the bar for the full position.
  SetScrollInfo(hwnd, SB_VERT, &thumb, FALSE);
  SendMessageW(hwnd, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 70000 & 0xFFFF), 0);
  // One more line is counted from the window's own position, so 70001 shows that it took over the
  // full value and not 4464.
  Scroll(hwnd, WM_VSCROLL, SB_LINEDOWN);
  EXPECT_EQ(ScrollInfoOf(hwnd, SB_VERT).nPos, 70001);

  // Lines such as recording adds: the first brings the end of the record into sight.
  start = Clock::now();
  memo->Add("ノートオン＝　　60 ド");
  UpdateWindow(hwnd);
  const double appendMs = MsSince(start);
  EXPECT_LT(appendMs, 100.0);
  vertical = ScrollInfoOf(hwnd, SB_VERT);
  EXPECT_EQ(vertical.nMax + 1, kLines + 1);
  EXPECT_EQ(vertical.nPos + static_cast<int>(vertical.nPage), kLines + 1)
      << "last line not in sight";
  // Rows are counted from 0 at the top, so the last whole row in sight is nPage - 1.
  const int lastRow = static_cast<int>(vertical.nPage) - 1;
  EXPECT_GT(textIn(lastRow * lineHeight, (lastRow + 1) * lineHeight), 0);
  constexpr int kMore = 10;
  start = Clock::now();
  for (int i = 0; i < kMore; ++i) {
    memo->Add("タイマー１＝　　120 音");
    UpdateWindow(hwnd);
  }
  const double nextMs = MsSince(start) / kMore;
  // Each append moves the view on by one line: after 100011 lines the top is 100011 less the page,
  // 100000 if the page were 11.
  EXPECT_EQ(ScrollInfoOf(hwnd, SB_VERT).nPos,
            kLines + 1 + kMore - static_cast<int>(vertical.nPage));
  std::printf(
      "[ measured ] read-only view, %d lines (%.1f MB): set and paint %.1f ms, "
      "append and paint %.2f ms (then %.2f ms each)\n",
      kLines, static_cast<double>(bytes) / 1e6, setMs, appendMs, nextMs);
}

}  // namespace controls_test
