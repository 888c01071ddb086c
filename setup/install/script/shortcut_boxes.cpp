/*
 * Links the place tags in shortcut names to the dialog's check boxes. AddTagsOf collects the boxes
 * for all tags of a name, while KeepsShortcut lets a single box decide, the one GoverningBox
 * finds.
 */
#include "setup/install/script/shortcut_boxes.h"

#include <array>
#include <utility>

namespace setup {

namespace {

// The order of this table decides, not the position in the name: "(Sta)(Dsk)Tool" is governed by
// the desktop box.
constexpr std::array<std::pair<std::string_view, ShortcutBox>, 4> kTagsInOrder = {{
    {kPlaceDesktop, ShortcutBox::kDesktop},
    {kPlaceStartMenu, ShortcutBox::kStartMenu},
    {kPlaceStartUp, ShortcutBox::kStartUp},
    {kPlaceSendTo, ShortcutBox::kSendTo},
}};

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

}  // namespace

bool ShortcutBoxes::Has(ShortcutBox box) const {
  switch (box) {
    case ShortcutBox::kDesktop:
      return desktop;
    case ShortcutBox::kStartMenu:
      return startMenu;
    case ShortcutBox::kStartUp:
      return startUp;
    case ShortcutBox::kSendTo:
      return sendTo;
  }
  return false;
}

void ShortcutBoxes::AddTagsOf(std::string_view name) {
  // A flag that is set stays set, so calls for several names add up.
  desktop = desktop || Contains(name, kPlaceDesktop);
  startMenu = startMenu || Contains(name, kPlaceStartMenu);
  startUp = startUp || Contains(name, kPlaceStartUp);
  sendTo = sendTo || Contains(name, kPlaceSendTo);
}

std::optional<ShortcutBox> GoverningBox(std::string_view name) {
  for (const auto& [tag, box] : kTagsInOrder) {
    if (Contains(name, tag)) return box;
  }
  return std::nullopt;
}

bool KeepsShortcut(std::string_view name, const ShortcutBoxes& ticked) {
  const std::optional<ShortcutBox> box = GoverningBox(name);
  // Without a governing box the ticks do not matter: "Tool" is kept even when no box is ticked.
  return !box || ticked.Has(*box);
}

}  // namespace setup
