/*
 * Keeps a fixed row of texts filled from the front, and splits a file entry into path and options
 * at one shared point. A text goes into the first empty slot and nothing here empties one, so the
 * filled slots stay together ahead of the empty ones. InsertUnique and PutFile rely on that: at
 * the first empty slot no match can lie further on.
 */
#include "setup/util/slot_list.h"

#include "setup/util/strutil.h"

namespace setup {

namespace {

bool SameText(std::string_view a, std::string_view b) {
  return MapString(a, kLcmapUppercase) == MapString(b, kLcmapUppercase);
}

std::size_t OptionsStart(std::string_view entry) {
  const std::size_t lastBackslash = entry.rfind('\\');
  // In "C:\A,B\X.DLL,/R" the search starts at the backslash before X and finds the comma before
  // /R. Without a comma the result is npos, which makes FileEntryPath return the whole entry.
  return entry.find(',', lastBackslash == std::string_view::npos ? 0 : lastBackslash);
}

}  // namespace

std::string_view FileEntryPath(std::string_view entry) {
  return entry.substr(0, OptionsStart(entry));
}

std::string_view FileEntryOptions(std::string_view entry) {
  const std::size_t start = OptionsStart(entry);
  // npos has to be caught here, because substr throws when its start lies beyond the end.
  return start == std::string_view::npos ? std::string_view() : entry.substr(start);
}

SlotList::SlotList(std::size_t capacity) : slots_(capacity) {}

bool SlotList::InsertUnique(std::string_view text) {
  for (std::string& slot : slots_) {
    // An empty text matches the first empty slot, so it is never stored.
    if (SameText(slot, text)) return false;
    if (slot.empty()) {
      slot = text;
      return true;
    }
  }
  return false;
}

bool SlotList::Holds(std::string_view text) const {
  for (const std::string& slot : slots_) {
    if (!slot.empty() && SameText(slot, text)) return true;
  }
  return false;
}

bool SlotList::PutFile(std::string_view destination, std::string_view options) {
  if (destination.empty()) return false;
  std::string text(destination);
  text += options;
  const std::string name = MapString(destination, kLcmapUppercase);
  for (std::string& slot : slots_) {
    if (slot.empty() || MapString(FileEntryPath(slot), kLcmapUppercase) == name) {
      slot = std::move(text);
      return true;
    }
  }
  return false;
}

}  // namespace setup
