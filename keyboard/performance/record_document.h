#pragma once
// The performance record as the engine owns it: its lines (UTF-8, line 0 the magic word) and
// whether they changed since the record was last started, read or saved. The record view shows
// the document: every change the program makes is passed on to the view, and what the user types
// in the view comes back through EditedByUser.

#include <string>
#include <vector>

namespace melodan::performance {

class RecordDocument {
 public:
  // What shows the document; told of every change the program makes.
  class View {
   public:
    virtual ~View() = default;
    virtual void LineAppended(const std::string& line) = 0;
    virtual void LineDeleted(int index) = 0;
    virtual void LinesReplaced(const std::vector<std::string>& lines) = 0;
  };

  RecordDocument();
  void SetView(View* view) { view_ = view; }

  int Count() const { return static_cast<int>(lines_.size()); }
  // The line at `index`, or "" past the end (as a line of the text control reads).
  const std::string& Line(int index) const;
  const std::vector<std::string>& Lines() const { return lines_; }

  // Every change sets Modified.
  void Append(std::string line);
  void Delete(int index);  // nothing outside the lines
  void Replace(std::vector<std::string> lines);
  // The user's own edit in the view, which already shows it.
  void EditedByUser(std::vector<std::string> lines);

  bool Modified() const { return modified_; }
  void SetModified(bool value) { modified_ = value; }

 private:
  std::vector<std::string> lines_;
  bool modified_ = false;
  View* view_ = nullptr;
};

}  // namespace melodan::performance
