// Pictures on the real window system: the stretched resource bitmap, a missing one, the mouse
// and the cursor.

#include <functional>
#include <string>

#include "platform/core/exception.h"
#include "tests/wine/platform/controls_fixture.h"

namespace controls_test {

// Checks pictures by what their windows really show and do: pixels read back, child windows
// counted, mouse capture and cursor queried. Resource bitmaps loaded directly, or an earlier
// reading of the same window, serve as the reference for the pixels. Mouse and cursor tests send
// the window messages themselves, so they do not depend on where the real pointer is. Here the
// picture is made twice the bitmap's size, so that stretching has an exact expected result.
TEST_F(ControlsOnWin32, PictureShowsTheResourceBitmapStretchedToItsSize) {
  const auto normal = Picture::OfResource(L"KEYBOARD_NORMAL");
  const auto color = Picture::OfResource(L"KEYBOARD_COLOR");
  ASSERT_TRUE(normal && color) << "the program's bitmaps are not in the test's resources";
  auto* image = Make<TImage>(0, 0, normal->Width() * 2, normal->Height() * 2);
  image->SetPicture("KEYBOARD_NORMAL");
  const HWND hwnd = Hwnd(*image);
  EXPECT_EQ(ClassOf(hwnd), L"MelodanWindow");

  // Each source pixel must fill a block of two by two: the shown pixel 5, 3 has to equal the
  // source pixel 2, 1. Counting the differences gives one result instead of a failure for each
  // pixel.
  auto mismatches = [hwnd](const Picture& source) {
    const auto shown = Picture::Of(hwnd);
    int wrong = 0;
    for (int y = 0; y < shown->Height(); ++y) {
      for (int x = 0; x < shown->Width(); ++x) {
        wrong += shown->At(x, y) != source.At(x / 2, y / 2) ? 1 : 0;
      }
    }
    return wrong;
  };
  EXPECT_EQ(mismatches(*normal), 0);
  image->SetPicture("KEYBOARD_COLOR");
  EXPECT_EQ(mismatches(*color), 0);
  // If both bitmaps were alike, the check above would pass even when the picture had not changed.
  EXPECT_GT(mismatches(*normal), 0) << "the two pictures must differ for this test";

  image->SetPicture("");
  image->SetColor(0x00123456);
  EXPECT_EQ(Picture::Of(hwnd)->At(3, 3), Rgb(0x00123456));
}

// The message of the platform::Exception that `action` raises; empty when it raises none.
std::string RaisedMessage(const std::function<void()>& action) {
  // An exception of another type passes through and fails the calling test.
  try {
    action();
  } catch (const platform::Exception& error) {
    return error.Message();
  }
  return {};
}

// Walks the direct children only; windows nested inside them are not counted.
int ChildWindowCount(HWND parent) {
  int count = 0;
  for (HWND h = GetWindow(parent, GW_CHILD); h != nullptr; h = GetWindow(h, GW_HWNDNEXT)) ++count;
  return count;
}

TEST_F(ControlsOnWin32, PictureOfAResourceNameThatDoesNotExistRaisesNamingIt) {
  const std::string missing = "MELODAN_NO_SUCH_PICTURE";
  auto* shown = Make<TImage>(0, 0, 64, 32);
  shown->SetPicture("KEYBOARD_NORMAL");
  const auto before = Picture::Of(Hwnd(*shown));
  auto* unbuilt = new TImage(form);
  made_.push_back(unbuilt);
  // Without a parent there is no window yet, so the missing name must be accepted here and raise
  // only when SetParent builds one.
  unbuilt->SetPicture(missing);
  const int windows = ChildWindowCount(FormHwnd());

  const struct {
    const char* when;
    std::function<void()> action;
  } cases[] = {
      {"changed on a picture on show", [&] { shown->SetPicture(missing); }},
      {"the window of a picture that has it is built", [&] { unbuilt->SetParent(form); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.when);
    const std::string message = RaisedMessage(c.action);
    EXPECT_NE(message.find("\"" + missing + "\""), std::string::npos) << message;
    EXPECT_NE(message.find("system error"), std::string::npos) << message;
  }

  // The picture on show goes on showing what it showed; the other is left without a window.
  const auto after = Picture::Of(Hwnd(*shown));
  int changed = 0;
  for (int y = 0; y < after->Height(); ++y) {
    for (int x = 0; x < after->Width(); ++x) changed += after->At(x, y) != before->At(x, y);
  }
  EXPECT_EQ(changed, 0);
  // The failed build must leave neither a peer nor a stray child window, so the count equals the
  // one taken before.
  EXPECT_EQ(unbuilt->Peer(), nullptr);
  EXPECT_EQ(ChildWindowCount(FormHwnd()), windows);
}

TEST_F(ControlsOnWin32, PictureFollowsTheLeftButtonFromPressToRelease) {
  auto* image = Make<TImage>(10, 10, 200, 50);
  std::vector<MouseEvent> downs, ups, moves;
  image->OnMouseDown = [&downs](TComponent*, TMouseButton b, TShiftState, int x, int y) {
    downs.push_back({b, x, y});
  };
  image->OnMouseUp = [&ups](TComponent*, TMouseButton b, TShiftState, int x, int y) {
    ups.push_back({b, x, y});
  };
  image->OnMouseMove = [&moves](TComponent*, TShiftState shift, int x, int y) {
    // A move names no button, so the shift state is recorded in its place: mbLeft here means the
    // left button was reported as held.
    moves.push_back({shift.left ? TMouseButton::mbLeft : TMouseButton::mbRight, x, y});
  };
  const HWND hwnd = Hwnd(*image);
  // With CS_DBLCLKS the system would turn the second of two quick presses into a double-click
  // message.
  EXPECT_FALSE(GetClassLongPtrW(hwnd, GCL_STYLE) & CS_DBLCLKS) << "quick presses must stay presses";

  SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 20));
  EXPECT_EQ(GetCapture(), hwnd);
  // Dragged out of the picture, to the left: the coordinates go negative.
  SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-15, 20));
  EXPECT_EQ(GetCapture(), hwnd);
  SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(-15, 21));
  EXPECT_NE(GetCapture(), hwnd);

  SendMessageW(hwnd, WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(5, 6));
  // The middle button is reported like the left one but does not take the capture.
  EXPECT_NE(GetCapture(), hwnd);
  SendMessageW(hwnd, WM_MBUTTONUP, 0, MAKELPARAM(5, 6));

  EXPECT_EQ(downs, (std::vector<MouseEvent>{{TMouseButton::mbLeft, 30, 20},
                                            {TMouseButton::mbMiddle, 5, 6}}));
  // MAKELPARAM packs -15 into 16 bits as 65521, so the coordinate comes out right only if it is
  // read back as signed.
  EXPECT_EQ(ups, (std::vector<MouseEvent>{{TMouseButton::mbLeft, -15, 21},
                                          {TMouseButton::mbMiddle, 5, 6}}));
  EXPECT_EQ(moves, (std::vector<MouseEvent>{{TMouseButton::mbLeft, -15, 20}}));
}

TEST_F(ControlsOnWin32, PictureShowsTheHandCursorWhenAsked) {
  auto* image = Make<TImage>(10, 10, 200, 50);
  const HWND hwnd = Hwnd(*image);
  const HCURSOR hand = LoadCursorW(nullptr, IDC_HAND);
  const HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
  // The second pass shows that switching the hand off brings the arrow back.
  for (const bool handCursor : {true, false}) {
    image->SetHandCursor(handCursor);
    // Starts from no cursor, so one left over from earlier cannot satisfy the check.
    SetCursor(nullptr);
    SendMessageW(hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd),
                 MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(GetCursor(), handCursor ? hand : arrow);
  }
}

// Records the messages that reach a window.

}  // namespace controls_test
