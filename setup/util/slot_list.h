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

// A file entry of the uninstall lists is a path, optionally followed by options from a comma on.
// The options begin at the first comma after the path's last backslash: a comma in a folder's
// name is part of the path.
std::string_view FileEntryPath(std::string_view entry);
std::string_view FileEntryOptions(std::string_view entry);

class SlotList {
 public:
  explicit SlotList(std::size_t capacity);

  // Slot n (1 to the capacity) is Slots()[n - 1]; an empty slot is "".
  const std::vector<std::string>& Slots() const { return slots_; }

  // Walks the slots from the first: a slot that holds the text already ends the walk, the first
  // empty slot takes it. An empty text is never stored. True when the text was stored.
  bool InsertUnique(std::string_view text);
  // Whether a slot holds the text (compared as InsertUnique compares).
  bool Holds(std::string_view text) const;

  // A file that the install handled, with the options of its script entry ("" or from the comma
  // on). A slot whose path (FileEntryPath) is the destination takes the new
  // text, so that a file installed again keeps its slot and takes its current options; otherwise
  // the first empty slot takes it. A slot with a path of its own is never made without one: an
  // empty destination is not stored. True when a slot took the text.
  bool PutFile(std::string_view destination, std::string_view options);

 private:
  std::vector<std::string> slots_;
};

}  // namespace setup
