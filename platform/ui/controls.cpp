/*
 * Keeps the controls' properties as plain fields and passes changes through Changed to the native
 * window, the peer, once there is one. Peers are made from the parent down: a windowed control's
 * CreatePeerNow makes its own window, then gives its children theirs. In the other direction,
 * messages reach WndProc, which turns mouse messages into the mouse methods and then hands them to
 * the default handler. A form adds showing, closing and a modal loop driven by its modal result.
 */
#include "platform/ui/controls.h"

#include <algorithm>

#include "platform/core/exception.h"
#include "platform/ui/application.h"
#include "platform/ui/window_system.h"

namespace platform {

namespace {

// Each setter changes one bound and passes the other three as they stand: writing 10 to Left of a
// control at 0, 5, 80, 20 calls SetBounds(10, 5, 80, 20).
const PropInfo kControlProps[] = {
    {"Left", &types::Integer,
     [](const TComponent& c) { return static_cast<const TControl&>(c).Left(); },
     [](TComponent& c, std::int32_t v) {
       auto& t = static_cast<TControl&>(c);
       t.SetBounds(v, t.Top(), t.Width(), t.Height());
     }},
    {"Top", &types::Integer,
     [](const TComponent& c) { return static_cast<const TControl&>(c).Top(); },
     [](TComponent& c, std::int32_t v) {
       auto& t = static_cast<TControl&>(c);
       t.SetBounds(t.Left(), v, t.Width(), t.Height());
     }},
    {"Width", &types::Integer,
     [](const TComponent& c) { return static_cast<const TControl&>(c).Width(); },
     [](TComponent& c, std::int32_t v) {
       auto& t = static_cast<TControl&>(c);
       t.SetBounds(t.Left(), t.Top(), v, t.Height());
     }},
    {"Height", &types::Integer,
     [](const TComponent& c) { return static_cast<const TControl&>(c).Height(); },
     [](TComponent& c, std::int32_t v) {
       auto& t = static_cast<TControl&>(c);
       t.SetBounds(t.Left(), t.Top(), t.Width(), v);
     }},
};

}  // namespace

// ---- TControl ----

const ClassInfo TControl::classInfo{"TControl", &TComponent::classInfo, kControlProps};

TControl::TControl(TComponent* owner) : TComponent(owner) {}

// Takes the control off its parent's list, so that the parent's destructor does not delete it a
// second time.
TControl::~TControl() { SetParent(nullptr); }

void TControl::SetParent(TWinControl* parent) {
  if (parent == parent_) return;
  if (parent_ != nullptr) {
    auto& list = parent_->controls_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
  // The old window goes before the parent changes; UpdatePeer makes a new one only if the new
  // parent already has a window.
  DestroyPeer();
  parent_ = parent;
  if (parent_ != nullptr) {
    parent_->controls_.push_back(this);
    UpdatePeer();
  }
}

void TControl::SetName(const std::string& name) {
  // A control that still shows its name shows the new one.
  const bool captionIsName = caption_ == Name();
  // The comparison has to come before this call, which replaces the name. An empty caption matches
  // an empty name.
  TComponent::SetName(name);
  if (captionIsName) SetCaption(name);
}

void TControl::SetCaption(const std::string& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  Changed(Aspect::Caption);
  TextChanged();
}

void TControl::SetHint(const std::string& hint) {
  if (hint == hint_) return;
  hint_ = hint;
  Changed(Aspect::Hint);
}

void TControl::SetShowHint(bool value) {
  showHint_ = value;
  parentShowHint_ = false;
  Changed(Aspect::Hint);
}

void TControl::SetBounds(int left, int top, int width, int height) {
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  Changed(Aspect::Bounds);
}

void TControl::SetEnabled(bool value) {
  if (value == enabled_) return;
  enabled_ = value;
  Changed(Aspect::Enabled);
}

void TControl::SetVisible(bool value) {
  if (value == visible_) return;
  visible_ = value;
  Changed(Aspect::Visible);
}

void TControl::SetColor(TColor value) {
  if (value == color_) return;
  color_ = value;
  Changed(Aspect::Color);
}

void TControl::SetFont(const TFont& font) {
  font_ = font;
  parentFont_ = false;
  Changed(Aspect::Font);
  TextChanged();
}

// Climbs while a control follows its parent's font: a label in a group box that has its own font
// gets the group box's. The topmost control gives its own font even if ParentFont holds.
const TFont& TControl::EffectiveFont() const {
  const TControl* c = this;
  while (c->ParentFont() && c->Parent() != nullptr) c = c->Parent();
  return c->Font();
}

void TControl::UpdatePeer() {
  if (peer_ != nullptr) return;
  if (parent_ != nullptr && parent_->HandleAllocated()) CreatePeerNow();
}

void TControl::Changed(Aspect aspect) {
  if (peer_ != nullptr) peer_->Update(aspect);
}

void TControl::CreatePeerNow() { peer_ = Windows().CreatePeer(*this); }

void TControl::DestroyPeer() { peer_.reset(); }

// ---- TWinControl ----

const ClassInfo TWinControl::classInfo{"TWinControl", &TControl::classInfo, {}};

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

// Each child's destructor removes it from controls_ through SetParent, which is what ends the
// loop.
TWinControl::~TWinControl() {
  // A windowed control takes the controls placed on it along, as in the window library.
  while (!controls_.empty()) delete controls_.back();
  DestroyPeer();
}

WindowHandle TWinControl::Handle() {
  if (!HandleAllocated()) {
    if (Kind() != ControlKind::Form) {
      if (Parent() == nullptr) {
        throw Exception("Control '" + Name() + "' has no parent window");
      }
      Parent()->Handle();
    }
    // Creating the parent's window also creates those of the controls on its list, this one
    // included, so the check is made again before creating one here.
    if (!HandleAllocated()) CreatePeerNow();
  }
  return Peer()->Handle();
}

void TWinControl::CreatePeerNow() {
  // This window comes first, because UpdatePeer on a child does nothing until its parent has one.
  TControl::CreatePeerNow();
  const std::vector<TControl*> children = controls_;
  for (TControl* child : children) child->UpdatePeer();
}

namespace {

// Each field tests its own bit, in the order TShiftState declares them, with right before middle:
// kMkShift and kMkLButton together set shift and left only.
TShiftState ShiftOf(std::uintptr_t keys) {
  return TShiftState{(keys & kMkShift) != 0, (keys & kMkControl) != 0, (keys & kMkLButton) != 0,
                     (keys & kMkRButton) != 0, (keys & kMkMButton) != 0};
}

}  // namespace

void TWinControl::WndProc(Message& message) {
  const int x = PointX(message.lParam);
  const int y = PointY(message.lParam);
  const TShiftState shift = ShiftOf(message.wParam);
  switch (message.msg) {
    case kWmLButtonDown:
      // The handler first: a press that sounds a note should not wait for the window system.
      // Nothing can move the mouse between the two, so the capture still holds from the press.
      MouseDown(TMouseButton::mbLeft, shift, x, y);
      if (CapturesLeftButton()) Windows().SetCapture(*this);
      break;
    case kWmLButtonUp:
      // Released before the handler, so that whatever MouseUp runs, such as a modal form, starts
      // without the mouse captured.
      if (CapturesLeftButton()) Windows().ReleaseCapture();
      MouseUp(TMouseButton::mbLeft, shift, x, y);
      break;
    case kWmMButtonDown:
      MouseDown(TMouseButton::mbMiddle, shift, x, y);
      break;
    case kWmMButtonUp:
      MouseUp(TMouseButton::mbMiddle, shift, x, y);
      break;
    case kWmRButtonDown:
      MouseDown(TMouseButton::mbRight, shift, x, y);
      break;
    case kWmRButtonUp:
      MouseUp(TMouseButton::mbRight, shift, x, y);
      break;
    case kWmMouseMove:
      MouseMove(shift, x, y);
      break;
    default:
      break;
  }
  // The window class still gets every mouse message: system controls act on them.
  DefaultHandler(message);
}

void TWinControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void TWinControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}

void TWinControl::MouseMove(TShiftState shift, int x, int y) {
  if (OnMouseMove) OnMouseMove(this, shift, x, y);
}

void TWinControl::DefaultHandler(Message& message) {
  if (Peer() != nullptr) Peer()->DefaultHandler(message);
}

std::intptr_t TWinControl::Perform(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) {
  Message message{msg, wParam, lParam, 0};
  WndProc(message);
  return message.result;
}

// ---- TCustomLabel ----

const ClassInfo TCustomLabel::classInfo{"TCustomLabel", &TControl::classInfo, {}};

TCustomLabel::TCustomLabel(TComponent* owner) : TControl(owner) {}

// ---- TCustomComboBox ----

const ClassInfo TCustomComboBox::classInfo{"TCustomComboBox", &TWinControl::classInfo, {}};

TCustomComboBox::TCustomComboBox(TComponent* owner) : TWinControl(owner) { SetColor(clWindow); }

void TCustomComboBox::AddItem(const std::string& item) {
  items_.push_back(item);
  Changed(Aspect::Items);
}

void TCustomComboBox::ClearItems() {
  items_.clear();
  itemIndex_ = -1;
  Changed(Aspect::Items);
}

// With three items, 2 is kept, while 3 or -1 clears the selection to -1.
void TCustomComboBox::SetItemIndex(int index) {
  itemIndex_ = (index >= 0 && index < static_cast<int>(items_.size())) ? index : -1;
  Changed(Aspect::ItemIndex);
}

// Unlike SetItemIndex, this ignores an index out of range and does not tell the peer, where the
// choice was made; it fires the change event.
void TCustomComboBox::UserChose(int index) {
  if (index < 0 || index >= static_cast<int>(items_.size())) return;
  itemIndex_ = index;
  Change();
}

void TCustomComboBox::Change() {
  if (OnChange) OnChange(this);
}

// ---- TForm ----

const ClassInfo TForm::classInfo{"TForm", &TWinControl::classInfo, {}};

TForm::TForm(TComponent* owner) : TWinControl(owner) { SetVisible(false); }

// The window is made first and shown after: what showing reports (its size, its activation) may
// reach handlers that use the window already.
void TForm::Show() {
  Handle();
  SetVisible(true);
}

void TForm::SetWindowState(TWindowState state) {
  windowState_ = state;
  Changed(Aspect::WindowState);
}

void TForm::DisableCloseItem() {
  closeItemEnabled_ = false;
  Changed(Aspect::CloseItem);
}

void TForm::Close() {
  // Only records the result: ShowModal's loop sees it, asks CloseQuery and hides the form. A form
  // that is not modal closes without asking OnCloseQuery.
  if (modal_) {
    modalResult_ = mrCancel;
    return;
  }
  if (OnClose) OnClose(this);
  SetVisible(false);
}

bool TForm::PreviewKey(bool down, const KeyStroke& key) {
  const TKeyPreviewEvent& handler = down ? OnKeyPreviewDown : OnKeyPreviewUp;
  if (!handler) return false;
  try {
    return handler(this, key);
  } catch (const std::exception& error) {
    Application().ShowException(error);
    return true;
  }
}

void TForm::WndProc(Message& message) {
  // Not passed on to the default handler, which would destroy the window; Close only hides it or
  // ends the modal loop.
  if (message.msg == kWmClose) {
    Close();
    return;
  }
  TWinControl::WndProc(message);
}

// The result is cleared before Show, so one set by a handler during showing counts, though it is
// first tested after one more message. If the application terminates with no result set, OnClose
// does not run and mrNone is returned.
int TForm::ShowModal() {
  modal_ = true;
  modalResult_ = mrNone;
  Show();
  while (!Application().Terminated()) {
    Application().HandleMessage();
    if (modalResult_ != mrNone && CloseQuery()) break;
  }
  modal_ = false;
  SetVisible(false);
  return modalResult_;
}

bool TForm::CloseQuery() {
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(this, canClose);
  if (!canClose) {
    // Clearing the result keeps the modal loop going, and the query is not asked again until a new
    // result is set.
    modalResult_ = mrNone;
    return false;
  }
  if (OnClose) OnClose(this);
  return true;
}

void TForm::Activated() {
  if (OnActivate) OnActivate(this);
}

void TForm::Resized(int outerWidth, int outerHeight) {
  outerWidth_ = outerWidth;
  outerHeight_ = outerHeight;
  // The sizes are stored first, so that the handler reads the new ones.
  if (OnResize) OnResize(this);
}

}  // namespace platform
