/*
 * Keeps the memo's lines and tells the peer what changed when the program edits them. The user's
 * edits come the other way through UserEdited, which fires OnChange and does not notify the peer,
 * whose window already shows the text.
 */
#include "platform/ui/memo.h"

namespace platform {

TMemo::TMemo(TComponent* owner) : TWinControl(owner) { SetColor(clWindow); }

const std::string& TMemo::Line(int index) const {
  // Static, because the reference returned must outlive the call.
  static const std::string kNone;
  return index >= 0 && index < Count() ? lines_[static_cast<std::size_t>(index)] : kNone;
}

void TMemo::Add(const std::string& line) {
  lines_.push_back(line);
  modified_ = true;
  Changed(Aspect::LineAppended);
}

void TMemo::Delete(int index) {
  if (index < 0 || index >= Count()) return;
  lines_.erase(lines_.begin() + index);
  modified_ = true;
  Changed(Aspect::Lines);
}

void TMemo::Clear() {
  lines_.clear();
  modified_ = true;
  Changed(Aspect::Lines);
}

void TMemo::SetLines(std::vector<std::string> lines) {
  lines_ = std::move(lines);
  modified_ = true;
  Changed(Aspect::Lines);
}

void TMemo::SetReadOnly(bool value) {
  readOnly_ = value;
  Changed(Aspect::ReadOnly);
}

void TMemo::UserEdited(std::vector<std::string> lines) {
  lines_ = std::move(lines);
  modified_ = true;
  if (OnChange) OnChange(this);
}

}  // namespace platform
