#pragma once
// The multi-line plain-text edit: lines of UTF-8 text, a read-only switch, and the modified flag
// that every change sets, by the program or by the user.

#include <string>
#include <vector>

#include "platform/ui/controls.h"

namespace platform {

enum class TScrollStyle { ssNone, ssVertical, ssBoth };

class TMemo : public TWinControl {
 public:
  explicit TMemo(TComponent* owner);
  ControlKind Kind() const override { return ControlKind::Memo; }

  int Count() const { return static_cast<int>(lines_.size()); }
  // The line at `index`, or "" past the end (as the window library's line access gives it).
  const std::string& Line(int index) const;
  const std::vector<std::string>& Lines() const { return lines_; }
  void Add(const std::string& line);
  void Delete(int index);
  void Clear();
  void SetLines(std::vector<std::string> lines);

  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool value);
  bool Modified() const { return modified_; }
  void SetModified(bool value) { modified_ = value; }
  TScrollStyle ScrollBars() const { return scrollBars_; }
  void SetScrollBars(TScrollStyle style) { scrollBars_ = style; }
  bool Bordered() const { return bordered_; }
  void SetBordered(bool value) { bordered_ = value; }

  // The user changed the text in the window: takes the lines and fires OnChange. Changes
  // the program makes do not fire it.
  void UserEdited(std::vector<std::string> lines);
  TNotifyEvent OnChange;

 private:
  std::vector<std::string> lines_;
  bool readOnly_ = false;
  bool modified_ = false;
  bool bordered_ = true;
  TScrollStyle scrollBars_ = TScrollStyle::ssNone;
};

}  // namespace platform
