/*
 * Keeps the record's lines in memory; program changes update the lines first, then the modified
 * flag, and call the view last, so it finds the document already up to date.
 */
#include "keyboard/performance/record_document.h"

#include "keyboard/record/record_format.h"

namespace melodan::performance {

RecordDocument::RecordDocument() : lines_{record::kMagic} {}

const std::string& RecordDocument::Line(int index) const {
  // Static, so that the returned reference outlives the call.
  static const std::string kNone;
  return index >= 0 && index < Count() ? lines_[static_cast<std::size_t>(index)] : kNone;
}

void RecordDocument::Append(std::string line) {
  lines_.push_back(std::move(line));
  modified_ = true;
  // Passes the stored line, since `line` has been moved from.
  if (view_ != nullptr) view_->LineAppended(lines_.back());
}

void RecordDocument::Delete(int index) {
  if (index < 0 || index >= Count()) return;
  lines_.erase(lines_.begin() + index);
  modified_ = true;
  if (view_ != nullptr) view_->LineDeleted(index);
}

void RecordDocument::Replace(std::vector<std::string> lines) {
  lines_ = std::move(lines);
  modified_ = true;
  if (view_ != nullptr) view_->LinesReplaced(lines_);
}

void RecordDocument::EditedByUser(std::vector<std::string> lines) {
  lines_ = std::move(lines);
  modified_ = true;
}

}  // namespace melodan::performance
