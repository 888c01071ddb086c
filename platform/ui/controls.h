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

// The character set a font is asked for in: the texts of these programs are Japanese; a Latin
// face for Latin text takes the ANSI set.
enum class TFontCharset { ShiftJis, Ansi };

struct TFont {
  std::string name = "ＭＳ Ｐゴシック";
  int size = 9;      // points
  int heightPx = 0;  // when above 0: the character height in pixels, which wins over size
  TColor color = clWindowText;
  bool bold = false;
  bool italic = false;
  TFontCharset charset = TFontCharset::ShiftJis;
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
  GroupBox,
  CheckBox,
  Edit,
  ProgressBar,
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
  // The font the control draws with: its own, or while ParentFont holds, its parent's.
  const TFont& EffectiveFont() const;

  void SetName(const std::string& name) override;

  WindowPeer* Peer() const { return peer_.get(); }
  // Creates the native window when the parent has one (called by the parent as well).
  void UpdatePeer();

 protected:
  void Changed(Aspect aspect);
  // The caption or the font changed: a control that sizes itself to its text does it here.
  virtual void TextChanged() {}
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

// bsSingle: a fixed frame with a caption, which the user cannot size.
enum class TFormBorderStyle { bsSizeable, bsNone, bsSingle };
enum class TWindowState { wsNormal, wsMinimized, wsMaximized };

// The buttons of a form's caption bar. Without the system menu there are none at all.
struct TBorderIcons {
  bool systemMenu = true;
  bool minimize = true;
  bool maximize = true;
  bool operator==(const TBorderIcons&) const = default;
};

// Modal results, with the platform's values.
inline constexpr int mrNone = 0;
inline constexpr int mrOk = 1;
inline constexpr int mrCancel = 2;

using TCloseQueryEvent = std::function<void(TComponent* sender, bool& canClose)>;
// A key seen by the form first: true when the form has taken it, so that the focused control
// never sees it.
using TKeyPreviewEvent = std::function<bool(TComponent* sender, const KeyStroke& key)>;

class TForm : public TWinControl {
 public:
  explicit TForm(TComponent* owner);
  static const ClassInfo classInfo;
  const ClassInfo& Rtti() const override { return classInfo; }
  ControlKind Kind() const override { return ControlKind::Form; }

  void Show();
  // A modal form ends its modal loop (with mrCancel); another form closes at once.
  void Close();
  void WndProc(Message& message) override;

  // Shows the form and runs the message loop until its modal result is set and the close query
  // lets it close; then OnClose runs and the form is hidden. Returns the modal result.
  int ShowModal();
  bool Modal() const { return modal_; }
  int ModalResult() const { return modalResult_; }
  // A result other than mrNone ends the modal loop at its next turn.
  void SetModalResult(int result) { modalResult_ = result; }

  // The form's bounds are its client area; the window adds its frame (none when borderless).
  int ClientWidth() const { return Width(); }
  int ClientHeight() const { return Height(); }
  void SetClientWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
  void SetClientHeight(int height) { SetBounds(Left(), Top(), Width(), height); }
  // The window's outer size, frame included, as the window system last reported it.
  int OuterWidth() const { return outerWidth_; }
  int OuterHeight() const { return outerHeight_; }
  TFormBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TFormBorderStyle style) { borderStyle_ = style; }
  const TBorderIcons& BorderIcons() const { return borderIcons_; }
  void SetBorderIcons(const TBorderIcons& icons) { borderIcons_ = icons; }
  bool CenterOnFirstShow() const { return centerOnFirstShow_; }
  void SetCenterOnFirstShow(bool value) { centerOnFirstShow_ = value; }
  // Name of the icon in the program's resources.
  const std::string& IconName() const { return iconName_; }
  void SetIconName(const std::string& name) { iconName_ = name; }
  TWindowState WindowState() const { return windowState_; }
  void SetWindowState(TWindowState state);
  // The form whose window owns this one's: an owned window stays in front of its owner.
  TForm* OwnerForm() const { return ownerForm_; }
  void SetOwnerForm(TForm* form) { ownerForm_ = form; }
  // Keys as in a dialog: Tab and the arrows move between its controls, Alt with a button's
  // underlined letter presses it.
  bool DialogKeys() const { return dialogKeys_; }
  void SetDialogKeys(bool value) { dialogKeys_ = value; }
  // Greys the Close item of the system menu, and with it the caption's close box.
  void DisableCloseItem();
  bool CloseItemEnabled() const { return closeItemEnabled_; }

  TNotifyEvent OnClose;
  TCloseQueryEvent OnCloseQuery;
  // The form's window became the active one (also when a box it owned goes away).
  TNotifyEvent OnActivate;
  // The window's size changed, the first showing included.
  TNotifyEvent OnResize;

  // Keys pressed and released anywhere in the form, before its focused control has them.
  TKeyPreviewEvent OnKeyPreviewDown;
  TKeyPreviewEvent OnKeyPreviewUp;

  // Reports of the window system.
  // A key for the form: true when it was taken. An error the handler raises is shown, and the
  // key counts as taken.
  bool PreviewKey(bool down, const KeyStroke& key);
  void Activated();
  void Resized(int outerWidth, int outerHeight);

 private:
  // The end of a modal loop: true when the close query lets the form close.
  bool CloseQuery();

  TFormBorderStyle borderStyle_ = TFormBorderStyle::bsSizeable;
  TBorderIcons borderIcons_;
  bool centerOnFirstShow_ = false;
  std::string iconName_;
  TWindowState windowState_ = TWindowState::wsNormal;
  TForm* ownerForm_ = nullptr;
  bool closeItemEnabled_ = true;
  bool dialogKeys_ = false;
  bool modal_ = false;
  int modalResult_ = mrNone;
  int outerWidth_ = 0;
  int outerHeight_ = 0;
};

}  // namespace platform
