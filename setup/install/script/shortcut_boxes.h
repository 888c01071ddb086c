#pragma once
// The four shortcut check boxes of the main dialog and the place tags that govern them.

#include <optional>
#include <string_view>

namespace setup {

inline constexpr std::string_view kPlaceDesktop = "(Dsk)";
inline constexpr std::string_view kPlaceStartMenu = "(Sta)";
inline constexpr std::string_view kPlaceStartUp = "(Sup)";
inline constexpr std::string_view kPlaceSendTo = "(Sen)";

enum class ShortcutBox { kDesktop, kStartMenu, kStartUp, kSendTo };

// One flag per box: offered at start-up, or ticked when the run starts.
struct ShortcutBoxes {
  bool desktop = false;    // chkSCutDesktop
  bool startMenu = false;  // chkSCutStartMenu
  bool startUp = false;    // chkSCutStartUp
  bool sendTo = false;     // chkSCutSendTo

  bool Has(ShortcutBox box) const;
  // Adds the box of every place tag that occurs anywhere in a [ShortCut] Name value.
  void AddTagsOf(std::string_view name);
};

// The box that decides whether the run makes a shortcut: that of the first of "(Dsk)", "(Sta)",
// "(Sup)", "(Sen)" (looked for in this order) that occurs anywhere in the name; none when the name
// holds no place tag, and the shortcut is then always made.
std::optional<ShortcutBox> GoverningBox(std::string_view name);

// Whether the run keeps a shortcut of this name, given the boxes that are ticked.
bool KeepsShortcut(std::string_view name, const ShortcutBoxes& ticked);

}  // namespace setup
