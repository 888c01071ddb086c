#pragma once
// A list of a fixed number of slots, each empty or holding one text: the lists in which the install
// run collects what the uninstall run is to undo (folders, files, shortcuts, registry keys,
// associations), written slot by slot into the uninstall record, and the tables the uninstall run
// reads back from it. Texts are compared without regard to case, both sides upper-cased with
// MapString. A full list drops further texts silently; nothing is ever removed.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace setup {

class SlotList {
 public:
  explicit SlotList(std::size_t capacity);

  // Slot n (1 to the capacity) is Slots()[n - 1]; an empty slot is "".
  const std::vector<std::string>& Slots() const { return slots_; }

  // Walks the slots from the first: a slot that holds the text already ends the walk, the first
  // empty slot takes it. An empty text is never stored. True when the text was stored.
  bool InsertUnique(std::string_view text);

  // A file that the install handled, with the options of its script entry ("" or from the comma
  // on). A slot whose name (its text before the first comma) is the destination takes the new
  // text, so that a file installed again keeps its slot and takes its current options; otherwise
  // the first empty slot takes it. A slot with a path of its own is never made without one: an
  // empty destination is not stored. True when a slot took the text.
  bool PutFile(std::string_view destination, std::string_view options);

  // The uninstall record's own path: the first empty slot takes it, unless a slot in front of it
  // already names a file called `fileName` (its text after the last backslash), such as the
  // record of an earlier install into the same folder. True when the path was stored.
  bool InsertUnlessNamed(std::string_view path, std::string_view fileName);

 private:
  std::vector<std::string> slots_;
};

}  // namespace setup
