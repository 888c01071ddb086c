#include "setup/util/slot_list.h"

#include "setup/util/strutil.h"

namespace setup {

namespace {

bool SameText(std::string_view a, std::string_view b) {
  return MapString(a, kLcmapUppercase) == MapString(b, kLcmapUppercase);
}

std::string_view BeforeFirstComma(std::string_view text) { return text.substr(0, text.find(',')); }

std::string_view AfterLastBackslash(std::string_view text) {
  return text.substr(text.rfind('\\') + 1);  // npos + 1 == 0: all of it
}

}  // namespace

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

bool SlotList::PutFile(std::string_view destination, std::string_view options) {
  if (destination.empty()) return false;
  std::string text(destination);
  text += options;
  const std::string name = MapString(destination, kLcmapUppercase);
  for (std::string& slot : slots_) {
    if (slot.empty() || MapString(BeforeFirstComma(slot), kLcmapUppercase) == name) {
      slot = std::move(text);
      return true;
    }
  }
  return false;
}

bool SlotList::InsertUnlessNamed(std::string_view path, std::string_view fileName) {
  const std::string name = MapString(fileName, kLcmapUppercase);
  for (std::string& slot : slots_) {
    if (MapString(AfterLastBackslash(slot), kLcmapUppercase) == name) return false;
    if (slot.empty()) {
      slot = path;
      return true;
    }
  }
  return false;
}

}  // namespace setup
