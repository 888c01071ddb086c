// A multi-line text: a light view of our own while read-only, the system's edit control
// while the user may edit.

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "platform/win32/peers/peer.h"
#include "platform/win32/unique_handle.h"

namespace platform::win32 {

namespace {

// An edit control holds at most this many characters; long records must fit.
constexpr LPARAM kMemoTextLimit = 0x7FFFFFFE;
// The read-only memo's text starts this far from its left edge, as in an edit control.
constexpr int kTextMargin96 = 2;
// The margin in the screen's pixels.
int TextMargin() { return ToScreen(kTextMargin96); }
// Tab stops every so many average character widths, the system's default.
constexpr int kTabColumns = 8;

std::vector<std::string> SplitLines(const std::string& text) {
  // As the window library reads a text into lines: CR LF, CR or LF ends a line, and a break at
  // the very end starts no further line.
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return lines;
}

// Columns a line takes at most, in average character widths: a character beyond ASCII is a
// wide one, and a tab may reach as far as a whole tab stop. Cheap enough for every line of a
// long record, where measuring each with the font is not.
int Columns(const std::string& line) {
  int columns = 0;
  for (const char c : line) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == '\t') {
      columns += kTabColumns;
    } else if (byte < 0x80) {
      ++columns;
    } else if (byte >= 0xC0) {
      columns += 2;  // the first byte of a character's UTF-8 sequence
    }
  }
  return columns;
}

// A multi-line text. While the memo is read-only, its window is a light view of our own that
// paints only the lines in sight straight from the memo: the system's edit control takes
// seconds to take in a record of a hundred thousand lines, and as long for every change of
// the whole text. Once the user may edit, the window is the system's edit control, given the
// whole text once.
class MemoPeer final : public Win32Peer {
 public:
  explicit MemoPeer(TMemo& memo) : Win32Peer(memo), memo_(memo) {}

  void Update(Aspect aspect) override {
    if (hwnd_ == nullptr) return;
    switch (aspect) {
      case Aspect::Caption:
        return;  // the text is the lines
      case Aspect::Lines:
        if (viewing_) {
          ViewLinesChanged();
        } else {
          SetAllText();
        }
        return;
      case Aspect::LineAppended:
        if (viewing_) {
          ViewLineAppended();
        } else {
          AppendLine();
        }
        return;
      case Aspect::ReadOnly:
        if (memo_.ReadOnly() != viewing_) Rebuild();
        return;
      case Aspect::Color:
        InvalidateRect(hwnd_, nullptr, TRUE);
        return;
      case Aspect::Enabled:
        Win32Peer::Update(aspect);
        // The view greys its text itself.
        if (viewing_) InvalidateRect(hwnd_, nullptr, FALSE);
        return;
      case Aspect::Font:
        Win32Peer::Update(aspect);
        if (viewing_) {
          Measure();
          InvalidateRect(hwnd_, nullptr, FALSE);
        }
        return;
      default:
        Win32Peer::Update(aspect);
    }
  }

  void Command(WORD code) override {
    if (code != EN_CHANGE || updating_ || viewing_) return;
    const int length = GetWindowTextLengthW(hwnd_);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd_, text.data(), length + 1)));
    memo_.UserEdited(SplitLines(Narrow(text)));
  }

 protected:
  void Prepare(Params& p) override {
    viewing_ = memo_.ReadOnly();
    verticalBar_ = memo_.ScrollBars() != TScrollStyle::ssNone;
    horizontalBar_ = memo_.ScrollBars() == TScrollStyle::ssBoth;
    if (verticalBar_) p.style |= WS_VSCROLL;
    if (horizontalBar_) p.style |= WS_HSCROLL;
    if (memo_.Bordered()) p.exStyle |= WS_EX_CLIENTEDGE;
    if (viewing_) return;
    p.windowClass = L"EDIT";
    p.style |=
        ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_NOHIDESEL | ES_WANTRETURN | WS_TABSTOP;
  }
  std::wstring WindowText() const override { return {}; }
  void Created() override {
    if (viewing_) {
      // A new window's bars know nothing yet.
      verticalState_ = BarState{};
      horizontalState_ = BarState{};
      Measure();
      return;
    }
    SendMessageW(hwnd_, EM_SETLIMITTEXT, kMemoTextLimit, 0);
    SetAllText();
  }

  bool Own(Message& m) override {
    if (!viewing_) return Win32Peer::Own(m);
    switch (m.msg) {
      case WM_PAINT: {
        if (horizontalDue_) ScrollTo(top_, left_);
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd_, &ps);
        const bool widened = Paint(dc, ps.rcPaint);
        EndPaint(hwnd_, &ps);
        if (widened) SetHorizontalBar();
        DrawBars();
        m.result = 0;
        return true;
      }
      case WM_PRINTCLIENT:
        if (horizontalDue_) ScrollTo(top_, left_);
        if (Paint(reinterpret_cast<HDC>(m.wParam), ClientRect())) SetHorizontalBar();
        DrawBars();
        m.result = 0;
        return true;
      case WM_ERASEBKGND:
        m.result = 1;  // the painting covers every pixel, line by line
        return true;
      case WM_SIZE:
        ScrollTo(top_, left_);
        break;
      case WM_VSCROLL:
        ScrollTo(ScrollTarget(SB_VERT, LOWORD(m.wParam), top_, 1, PageLines()), left_);
        UpdateWindow(hwnd_);
        m.result = 0;
        return true;
      case WM_HSCROLL:
        ScrollTo(top_, ScrollTarget(SB_HORZ, LOWORD(m.wParam), left_, charWidth_,
                                    std::max<int>(1, ClientRect().right)));
        UpdateWindow(hwnd_);
        m.result = 0;
        return true;
      case WM_MOUSEWHEEL:
        Wheel(GET_WHEEL_DELTA_WPARAM(m.wParam));
        m.result = 0;
        return true;
      case WM_KEYDOWN:
        if (!Key(m.wParam)) break;
        m.result = 0;
        return true;
      case WM_LBUTTONDOWN:
      case WM_RBUTTONDOWN:
      case WM_MBUTTONDOWN:
        // As the edit control does: the keys and the wheel then scroll the view.
        SetFocus(hwnd_);
        break;
      case WM_GETFONT:
        m.result = reinterpret_cast<LRESULT>(font_.Get());
        return true;
      default:
        break;
    }
    return Win32Peer::Own(m);
  }

 private:
  // The other kind of window in the same place among its siblings, with the same first line
  // in sight; the tool tip follows the new window (Destroy and Create take care of it).
  void Rebuild() {
    const int top =
        viewing_ ? top_ : static_cast<int>(SendMessageW(hwnd_, EM_GETFIRSTVISIBLELINE, 0, 0));
    HWND above = GetWindow(hwnd_, GW_HWNDPREV);
    const bool focused = GetFocus() == hwnd_;
    Destroy();
    Create();
    if (hwnd_ == nullptr) return;
    SetWindowPos(hwnd_, above != nullptr ? above : HWND_TOP, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (viewing_) {
      ScrollTo(top, 0);
    } else {
      SendMessageW(hwnd_, EM_LINESCROLL, 0, top);
    }
    if (focused) SetFocus(hwnd_);
  }

  void SetAllText() {
    const std::vector<std::string>& lines = memo_.Lines();
    std::size_t size = 0;
    for (const std::string& line : lines) size += line.size() + 2;
    std::string text;
    text.reserve(size);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (i > 0) text += "\r\n";
      text += lines[i];
    }
    const std::wstring wide = Wide(text);
    const bool outer = updating_;
    updating_ = true;
    SetWindowTextW(hwnd_, wide.c_str());
    updating_ = outer;
  }

  void AppendLine() {
    if (memo_.Lines().empty()) return;
    std::string piece = memo_.Count() > 1 ? "\r\n" : "";
    piece += memo_.Lines().back();
    const std::wstring wide = Wide(piece);
    const int end = GetWindowTextLengthW(hwnd_);
    const bool outer = updating_;
    updating_ = true;
    SendMessageW(hwnd_, EM_SETSEL, end, end);
    SendMessageW(hwnd_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(wide.c_str()));
    updating_ = outer;
  }

  // ---- The view ----

  HGDIOBJ Font() const { return font_ ? font_.Get() : GetStockObject(DEFAULT_GUI_FONT); }

  RECT ClientRect() const {
    RECT rc{};
    GetClientRect(hwnd_, &rc);
    return rc;
  }

  void Measure() {
    const WindowDc dc(hwnd_);
    const HGDIOBJ old = SelectObject(dc.Get(), Font());
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc.Get(), &metrics);
    SelectObject(dc.Get(), old);
    lineHeight_ = std::max<int>(1, metrics.tmHeight);
    charWidth_ = std::max<int>(1, metrics.tmAveCharWidth);
    measuredWidth_ = 0;
    ScrollTo(top_, left_);
  }

  int LineWidth(HDC dc, const std::wstring& text) const {
    const int length = static_cast<int>(text.size());
    if (text.find(L'\t') != std::wstring::npos) {
      return LOWORD(GetTabbedTextExtentW(dc, text.c_str(), length, 0, nullptr));
    }
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), length, &size);
    return size.cx;
  }

  int PageLines() const { return std::max<int>(1, ClientRect().bottom / lineHeight_); }
  int MaxTop() const { return std::max(0, memo_.Count() - PageLines()); }

  // The width of the widest line: an upper bound from the lines' columns, known once asked
  // for after a change of the whole text, unless a line painted so far is wider still.
  int ContentWidth() {
    if (!columnsKnown_) {
      maxColumns_ = 0;
      for (const std::string& line : memo_.Lines()) {
        maxColumns_ = std::max(maxColumns_, Columns(line));
      }
      columnsKnown_ = true;
    }
    return std::max(maxColumns_ * charWidth_, measuredWidth_) + 2 * TextMargin();
  }
  int MaxLeft() { return std::max(0, ContentWidth() - static_cast<int>(ClientRect().right)); }

  struct BarState {
    int max = -1;
    int page = -1;
    int pos = -1;
    bool drawn = true;
    bool operator==(const BarState& other) const {
      return max == other.max && page == other.page && pos == other.pos;
    }
  };

  static SCROLLINFO InfoOf(const BarState& state) {
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    // Shown even when everything fits, as the edit control shows them.
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    info.nMin = 0;
    info.nMax = state.max;
    info.nPage = static_cast<UINT>(state.page);
    info.nPos = state.pos;
    return info;
  }

  // The bar takes the state at once but is drawn with the next painting, which follows every
  // change that moves a bar: drawing a bar costs milliseconds under Wine, and lines come in
  // bursts.
  void SetBar(int bar, BarState state, BarState& last) {
    if (state == last) return;
    last = state;
    last.drawn = false;
    const SCROLLINFO info = InfoOf(state);
    SetScrollInfo(hwnd_, bar, &info, FALSE);
  }

  void DrawBars() {
    const bool visible = IsWindowVisible(hwnd_) != FALSE;
    for (auto [bar, state] : {std::pair{SB_VERT, &verticalState_}, {SB_HORZ, &horizontalState_}}) {
      if (state->drawn) continue;
      state->drawn = true;
      // A window shown later is drawn whole.
      if (!visible) continue;
      const SCROLLINFO info = InfoOf(*state);
      SetScrollInfo(hwnd_, bar, &info, TRUE);
    }
  }

  void SetVerticalBar() {
    if (!verticalBar_) return;
    SetBar(SB_VERT, BarState{std::max(0, memo_.Count() - 1), PageLines(), top_}, verticalState_);
  }

  void SetHorizontalBar() {
    horizontalDue_ = false;
    if (!horizontalBar_) return;
    SetBar(SB_HORZ, BarState{ContentWidth() - 1, std::max<int>(0, ClientRect().right), left_},
           horizontalState_);
  }

  // Brings `top` (a line) and `left` (pixels) within reach, moves what is on the screen and
  // sets the bars.
  void ScrollTo(int top, int left) {
    top = std::clamp(top, 0, MaxTop());
    left = std::clamp(left, 0, MaxLeft());
    const long long dy = static_cast<long long>(top_ - top) * lineHeight_;
    const int dx = left_ - left;
    top_ = top;
    left_ = left;
    if (dy != 0 || dx != 0) {
      const RECT client = ClientRect();
      // A part not painted yet would move with the pixels but stay marked where it was.
      if (IsWindowVisible(hwnd_) && !GetUpdateRect(hwnd_, nullptr, FALSE) &&
          std::abs(dy) < client.bottom && std::abs(dx) < client.right) {
        ScrollWindowEx(hwnd_, dx, static_cast<int>(dy), nullptr, nullptr, nullptr, nullptr,
                       SW_INVALIDATE);
      } else {
        InvalidateRect(hwnd_, nullptr, FALSE);
      }
    }
    SetVerticalBar();
    SetHorizontalBar();
  }

  // Where a scroll bar's request leads, in its units (lines down, pixels across).
  int ScrollTarget(int bar, WORD code, int position, int line, int page) const {
    switch (code) {
      case SB_LINEUP:
        return position - line;
      case SB_LINEDOWN:
        return position + line;
      case SB_PAGEUP:
        return position - page;
      case SB_PAGEDOWN:
        return position + page;
      case SB_TOP:
        return 0;
      case SB_BOTTOM:
        return std::numeric_limits<int>::max();
      case SB_THUMBTRACK:
      case SB_THUMBPOSITION: {
        // The message carries 16 bits of the position; a record has more lines than that.
        SCROLLINFO info{};
        info.cbSize = sizeof(info);
        info.fMask = SIF_TRACKPOS;
        return GetScrollInfo(hwnd_, bar, &info) ? info.nTrackPos : position;
      }
      default:
        return position;
    }
  }

  void Wheel(int delta) {
    UINT lines = 3;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    // Fine-grained wheels send parts of a notch; they add up to one.
    wheelDelta_ += delta;
    const int notches = wheelDelta_ / WHEEL_DELTA;
    if (notches == 0) return;
    wheelDelta_ -= notches * WHEEL_DELTA;
    const int step = lines == WHEEL_PAGESCROLL ? PageLines() : static_cast<int>(lines);
    ScrollTo(top_ - notches * step, left_);
    UpdateWindow(hwnd_);
  }

  bool Key(WPARAM key) {
    constexpr int kFar = std::numeric_limits<int>::max();
    const bool control = GetKeyState(VK_CONTROL) < 0;
    switch (key) {
      case VK_UP:
        ScrollTo(top_ - 1, left_);
        break;
      case VK_DOWN:
        ScrollTo(top_ + 1, left_);
        break;
      case VK_PRIOR:
        ScrollTo(top_ - PageLines(), left_);
        break;
      case VK_NEXT:
        ScrollTo(top_ + PageLines(), left_);
        break;
      case VK_HOME:
        ScrollTo(control ? 0 : top_, 0);
        break;
      case VK_END:
        ScrollTo(control ? kFar : top_, control ? left_ : kFar);
        break;
      case VK_LEFT:
        ScrollTo(top_, left_ - charWidth_);
        break;
      case VK_RIGHT:
        ScrollTo(top_, left_ + charWidth_);
        break;
      default:
        return false;
    }
    UpdateWindow(hwnd_);
    return true;
  }

  void InvalidateLine(int index) {
    const long long row = static_cast<long long>(index) - top_;
    if (row < 0 || row > PageLines()) return;
    const int y = static_cast<int>(row) * lineHeight_;
    RECT rc{0, y, ClientRect().right, y + lineHeight_};
    InvalidateRect(hwnd_, &rc, FALSE);
  }

  // The first line in sight stays, unless the text no longer reaches it; the width of the
  // lines is worked out when next needed, so that many changes in a row cost little.
  void ViewLinesChanged() {
    columnsKnown_ = false;
    measuredWidth_ = 0;
    horizontalDue_ = true;
    top_ = std::clamp(top_, 0, MaxTop());
    SetVerticalBar();
    InvalidateRect(hwnd_, nullptr, FALSE);
  }

  // The end of the text comes into sight, as the caret of an edit control after its selection
  // at the end was replaced.
  void ViewLineAppended() {
    const int count = memo_.Count();
    if (count == 0) return;
    const std::string& line = memo_.Lines().back();
    if (columnsKnown_) maxColumns_ = std::max(maxColumns_, Columns(line));
    int width = 0;
    {
      const WindowDc dc(hwnd_);
      const HGDIOBJ old = SelectObject(dc.Get(), Font());
      width = LineWidth(dc.Get(), Wide(line));
      SelectObject(dc.Get(), old);
    }
    measuredWidth_ = std::max(measuredWidth_, width);
    const int client = ClientRect().right;
    const int caret = TextMargin() + width;
    int left = left_;
    if (caret < left_ || caret > left_ + client) {
      left = caret <= client ? 0 : caret - client + TextMargin();
    }
    const int top = count - 1 - top_ >= PageLines() ? count - PageLines() : top_;
    ScrollTo(top, left);
    InvalidateLine(count - 1);
  }

  // Paints the lines that meet `area`, in the memo's font and colours; true when a line
  // turned out wider than the horizontal range allowed for.
  bool Paint(HDC dc, const RECT& area) {
    const int saved = SaveDC(dc);
    SelectObject(dc, Font());
    SetTextColor(dc, IsWindowEnabled(hwnd_) ? ResolveColor(EffectiveFont(control_).color)
                                            : GetSysColor(COLOR_GRAYTEXT));
    const COLORREF background = ResolveColor(control_.Color());
    SetBkColor(dc, background);
    SetBkMode(dc, OPAQUE);
    const std::vector<std::string>& lines = memo_.Lines();
    const int first = top_ + std::max<int>(0, area.top / lineHeight_);
    const int rows = static_cast<int>((area.bottom + lineHeight_ - 1) / lineHeight_);
    const int end = std::min(memo_.Count(), top_ + rows);
    const int x = TextMargin() - left_;
    int widest = 0;
    for (int i = first; i < end; ++i) {
      const int y = (i - top_) * lineHeight_;
      RECT row{area.left, y, area.right, y + lineHeight_};
      const std::wstring text = Wide(lines[static_cast<std::size_t>(i)]);
      const int length = static_cast<int>(text.size());
      if (text.find(L'\t') == std::wstring::npos) {
        ExtTextOutW(dc, x, y, ETO_OPAQUE | ETO_CLIPPED, &row, text.c_str(),
                    static_cast<UINT>(length), nullptr);
      } else {
        FillRect(dc, &row, brush_.Get(background));
        TabbedTextOutW(dc, x, y, text.c_str(), length, 0, nullptr, x);
      }
      widest = std::max(widest, LineWidth(dc, text));
    }
    RECT rest{area.left, std::max<LONG>(area.top, (end - top_) * lineHeight_), area.right,
              area.bottom};
    if (rest.top < rest.bottom) FillRect(dc, &rest, brush_.Get(background));
    RestoreDC(dc, saved);
    if (widest + 2 * TextMargin() <= ContentWidth()) return false;
    measuredWidth_ = widest;
    return true;
  }

  TMemo& memo_;
  // The peer's own changes of the text are not the user's.
  bool updating_ = false;
  // The window is the view rather than the edit control.
  bool viewing_ = false;
  bool verticalBar_ = false;
  bool horizontalBar_ = false;
  int top_ = 0;   // the first line in sight
  int left_ = 0;  // pixels scrolled off to the left
  int lineHeight_ = 1;
  int charWidth_ = 1;
  int maxColumns_ = 0;
  bool columnsKnown_ = false;
  // The widest line painted or appended since the whole text last changed.
  int measuredWidth_ = 0;
  // The horizontal bar waits for the width of the lines.
  bool horizontalDue_ = false;
  int wheelDelta_ = 0;
  // What the bars were last told.
  BarState verticalState_;
  BarState horizontalState_;
};

}  // namespace

std::unique_ptr<Win32Peer> MakeMemoPeer(TMemo& memo) { return std::make_unique<MemoPeer>(memo); }

}  // namespace platform::win32
