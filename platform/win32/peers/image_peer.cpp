// A picture control showing a bitmap of the program's resources.

#include "platform/win32/peers/peer.h"
#include "platform/win32/unique_handle.h"

namespace platform::win32 {

namespace {

class ImagePeer final : public Win32Peer {
 public:
  explicit ImagePeer(TImage& image) : Win32Peer(image), image_(image) {}

  void Update(Aspect aspect) override {
    if (hwnd_ == nullptr) return;
    if (aspect == Aspect::Picture) {
      bitmap_ = ResourceBitmap(image_.Picture());
      InvalidateRect(hwnd_, nullptr, FALSE);
      return;
    }
    if (aspect == Aspect::Mark) {
      // Only where the old and the new mark lie is drawn again.
      InvalidateRect(hwnd_, &shownMark_, FALSE);
      shownMark_ = MarkRect();
      InvalidateRect(hwnd_, &shownMark_, FALSE);
      return;
    }
    Win32Peer::Update(aspect);
  }

 protected:
  void Created() override { bitmap_ = ResourceBitmap(image_.Picture()); }

  bool Own(Message& m) override {
    if (PaintMessage(m)) return true;
    switch (m.msg) {
      case WM_ERASEBKGND:
        if (bitmap_ == nullptr) break;
        m.result = 1;  // the picture covers it all
        return true;
      case WM_SETCURSOR:
        if (!image_.HandCursor() || LOWORD(m.lParam) != HTCLIENT) break;
        // Asked on every move and press over the picture: the shared cursor is looked up once.
        static const HCURSOR hand = LoadCursorW(nullptr, IDC_HAND);
        SetCursor(hand);
        m.result = TRUE;
        return true;
      default:
        break;
    }
    return Win32Peer::Own(m);
  }

 private:
  void Paint(HDC dc) override {
    RECT rc;
    GetClientRect(hwnd_, &rc);
    if (bitmap_ == nullptr) {
      FillRect(dc, &rc, brush_.Get(ResolveColor(image_.Color())));
      return;
    }
    BITMAP info{};
    GetObjectW(bitmap_, sizeof(info), &info);
    const UniqueMemoryDc source(CreateCompatibleDC(dc));
    const HGDIOBJ old = SelectObject(source.Get(), bitmap_);
    SetStretchBltMode(dc, COLORONCOLOR);
    StretchBlt(dc, 0, 0, rc.right, rc.bottom, source.Get(), 0, 0, info.bmWidth, info.bmHeight,
               SRCCOPY);
    // The bitmap must not stay selected into the context that goes.
    SelectObject(source.Get(), old);
    const RECT mark = MarkRect();
    if (mark.right > mark.left) FillRect(dc, &mark, brush_.Get(image_.CurrentMark().color));
  }

  // The mark in the window's pixels: the control's pixels scaled as the picture is.
  RECT MarkRect() const {
    const TImage::Mark& mark = image_.CurrentMark();
    RECT rc{};
    GetClientRect(hwnd_, &rc);
    if (mark.width <= 0 || image_.Width() <= 0 || image_.Height() <= 0) return RECT{};
    const auto x = [&](int v) { return MulDiv(v, rc.right, image_.Width()); };
    const auto y = [&](int v) { return MulDiv(v, rc.bottom, image_.Height()); };
    return RECT{x(mark.left), y(mark.top), x(mark.left + mark.width), y(mark.top + mark.height)};
  }

  TImage& image_;
  HBITMAP bitmap_ = nullptr;
  RECT shownMark_{};
};

}  // namespace

std::unique_ptr<Win32Peer> MakeImagePeer(TImage& image) {
  return std::make_unique<ImagePeer>(image);
}

}  // namespace platform::win32
