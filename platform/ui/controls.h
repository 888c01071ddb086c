#pragma once
// Controls: the visual components that sit on a form. Their properties are plain state; when a
// control has a native window (its peer), every change is passed on to it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/ui/messages.h"
#include "platform/ui/window_system.h"

namespace platform {

using TColor = std::int32_t;
inline constexpr TColor clWindow = static_cast<TColor>(0x80000005);
inline constexpr TColor clWindowText = static_cast<TColor>(0x80000008);
inline constexpr TColor clBtnFace = static_cast<TColor>(0x8000000F);
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clNavy = 0x800000;

struct TFont {
  std::string name = "ＭＳ Ｐゴシック";
  int size = 9;      // points
  int heightPx = 0;  // when above 0: the character height in pixels, which wins over size
  TColor color = clWindowText;
  bool bold = false;
  bool italic = false;
  bool operator==(const TFont&) const = default;
};

using TNotifyEvent = std::function<void(TComponent* sender)>;

class TWinControl;

// What kind of native window a control needs.
enum class ControlKind {
  Generic,
  Form,
  Label,
  ComboBox,
  Button,
  UpDown,
  TrackBar,
  ScrollBar,
  Image,
  Memo,
};

enum class TMouseButton { mbLeft, mbRight, mbMiddle };
struct TShiftState {
  bool shift = false, ctrl = false, left = false, right = false, middle = false;
};
using TMouseEvent =
    std::function<void(TComponent* sender, TMouseButton button, TShiftState shift, int x, int y)>;
using TMouseMoveEvent = std::function<void(TComponent* sender, TShiftState shift, int x, int y)>;

class TControl : public TComponent {
 public:
  explicit TControl(TComponent* owner);
  ~TControl() override;

  static const ClassInfo classInfo;
  const ClassInfo& Rtti() const override { return classInfo; }
  virtual ControlKind Kind() const { return ControlKind::Generic; }

  TWinControl* Parent() const { return parent_; }
  virtual void SetParent(TWinControl* parent);

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& hint);
  bool ShowHint() const { return showHint_; }
  void SetShowHint(bool value);
  bool ParentShowHint() const { return parentShowHint_; }
  void SetParentShowHint(bool value) { parentShowHint_ = value; }

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetBounds(int left, int top, int width, int height);

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool value);
  bool Visible() const { return visible_; }
  void SetVisible(bool value);
  TColor Color() const { return color_; }
  void SetColor(TColor value);
  const TFont& Font() const { return font_; }
  void SetFont(const TFont& font);
  bool ParentFont() const { return parentFont_; }
  void SetParentFont(bool value) { parentFont_ = value; }

  void SetName(const std::string& name) override;

  WindowPeer* Peer() const { return peer_.get(); }
  // Creates the native window when the parent has one (called by the parent as well).
  void UpdatePeer();

 protected:
  void Changed(Aspect aspect);
  virtual void CreatePeerNow();
  void DestroyPeer();

 private:
  friend class TWinControl;
  TWinControl* parent_ = nullptr;
  std::string caption_;
  std::string hint_;
  bool showHint_ = false;
  bool parentShowHint_ = true;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  bool enabled_ = true;
  bool visible_ = true;
  TColor color_ = clBtnFace;
  TFont font_;
  bool parentFont_ = true;
  std::unique_ptr<WindowPeer> peer_;
};

class TWinControl : public TControl {
 public:
  explicit TWinControl(TComponent* owner);
  ~TWinControl() override;

  static const ClassInfo classInfo;
  const ClassInfo& Rtti() const override { return classInfo; }

  // The native window, created on first use. A control without a parent window cannot have
  // one: that raises an Exception, as in the window library.
  WindowHandle Handle();
  bool HandleAllocated() const { return Peer() != nullptr; }

  int ControlCount() const { return static_cast<int>(controls_.size()); }
  TControl* Controls(int index) const { return controls_.at(index); }

  // Every message for this control's window passes here. Mouse messages become MouseDown,
  // MouseUp and MouseMove.
  virtual void WndProc(Message& message);

  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;
  void DefaultHandler(Message& message);
  virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseMove(TShiftState shift, int x, int y);
  // Sends a message to the control synchronously.
  std::intptr_t Perform(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam);

 protected:
  void CreatePeerNow() override;
  // Controls that follow the mouse from a left press to its release.
  virtual bool CapturesLeftButton() const { return false; }

 private:
  friend class TControl;
  std::vector<TControl*> controls_;
};

class TCustomLabel : public TControl {
 public:
  explicit TCustomLabel(TComponent* owner);
  static const ClassInfo classInfo;
  const ClassInfo& Rtti() const override { return classInfo; }
  ControlKind Kind() const override { return ControlKind::Label; }
};

enum class TComboBoxStyle { csDropDown, csSimple, csDropDownList };

class TCustomComboBox : public TWinControl {
 public:
  explicit TCustomComboBox(TComponent* owner);
  static const ClassInfo classInfo;
  const ClassInfo& Rtti() const override { return classInfo; }
  ControlKind Kind() const override { return ControlKind::ComboBox; }

  const std::vector<std::string>& Items() const { return items_; }
  void AddItem(const std::string& item);
  void ClearItems();
  int ItemIndex() const { return itemIndex_; }
  void SetItemIndex(int index);  // by program: no change notification
  TComboBoxStyle Style() const { return style_; }
  void SetStyle(TComboBoxStyle style) { style_ = style; }

  TNotifyEvent OnChange;

  // The window system reports that the user chose an entry.
  void UserChose(int index);

 protected:
  // The change notification: fires OnChange.
  virtual void Change();

 private:
  std::vector<std::string> items_;
  int itemIndex_ = -1;
  TComboBoxStyle style_ = TComboBoxStyle::csDropDown;
};

enum class TFormBorderStyle { bsSizeable, bsNone };
enum class TWindowState { wsNormal, wsMinimized };

class TForm : public TWinControl {
 public:
  explicit TForm(TComponent* owner);
  static const ClassInfo classInfo;
  const ClassInfo& Rtti() const override { return classInfo; }
  ControlKind Kind() const override { return ControlKind::Form; }

  void Show();
  void Close();
  void WndProc(Message& message) override;

  // The form's bounds are its client area; the window adds its frame (none when borderless).
  int ClientWidth() const { return Width(); }
  int ClientHeight() const { return Height(); }
  void SetClientWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
  void SetClientHeight(int height) { SetBounds(Left(), Top(), Width(), height); }
  TFormBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TFormBorderStyle style) { borderStyle_ = style; }
  bool CenterOnFirstShow() const { return centerOnFirstShow_; }
  void SetCenterOnFirstShow(bool value) { centerOnFirstShow_ = value; }
  // Name of the icon in the program's resources.
  const std::string& IconName() const { return iconName_; }
  void SetIconName(const std::string& name) { iconName_ = name; }
  TWindowState WindowState() const { return windowState_; }
  void SetWindowState(TWindowState state);

  TNotifyEvent OnClose;

 private:
  TFormBorderStyle borderStyle_ = TFormBorderStyle::bsSizeable;
  bool centerOnFirstShow_ = false;
  std::string iconName_;
  TWindowState windowState_ = TWindowState::wsNormal;
};

}  // namespace platform
