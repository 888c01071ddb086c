#include "setup/install/script/shortcut_entry.h"

#include <optional>

#include "setup/install/script/script_tag.h"
#include "setup/install/script/shortcut_boxes.h"
#include "setup/util/strutil.h"

namespace setup {

namespace {

constexpr int kPlaceTagLength = 5;

ShortcutPlace PlaceOf(std::string_view tag) {
  if (tag == kPlaceDesktop) return ShortcutPlace::kDesktop;
  if (tag == kPlaceStartUp) return ShortcutPlace::kStartUp;
  if (tag == kPlaceSendTo) return ShortcutPlace::kSendTo;
  return ShortcutPlace::kPrograms;  // "(Sta)" and every other tag
}

// Splits a name into its place and the link name.
void ReadPlaceAndName(std::string_view name, ShortcutLink& link) {
  const std::optional<std::string_view> tag = LeadingTag(name, kPlaceTagLength);
  link.place = tag ? PlaceOf(*tag) : ShortcutPlace::kPrograms;
  link.linkName = name.substr(tag ? tag->size() : 0);
}

}  // namespace

ShortcutLink ResolveShortcut(const ShortcutEntry& entry, const MacroFolders& folders) {
  ShortcutLink link;
  link.target = ExpandRunMacros(entry.target, folders);
  if (entry.name == kDefaultShortcutName) {
    // The target's file name is a name, not script syntax: a comma or brackets in it stay.
    link.place = ShortcutPlace::kPrograms;
    link.linkName = FileNamePart(link.target);
    return link;
  }
  std::string_view name = entry.name;
  const std::size_t comma = name.find(',');
  if (comma != std::string_view::npos) {
    link.workingFolder = ExpandRunMacros(name.substr(comma + 1), folders);
    name = name.substr(0, comma);
  }
  ReadPlaceAndName(name, link);
  return link;
}

}  // namespace setup
