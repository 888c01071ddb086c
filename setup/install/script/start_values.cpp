#include "setup/install/script/start_values.h"

#include <algorithm>

#include "setup/install/script/install_plan.h"
#include "setup/install/script/script_integer.h"

namespace setup {

namespace {

constexpr std::string_view kDefaultTitle = "Kaede Installer";
constexpr std::string_view kDefaultFolder = "(Prg)\\";
constexpr std::string_view kOptionsOff = "False";

int ReadSetupSpeed(const ScriptReader& read) {
  const std::string text = ReadOr(read, "Extend", "SetupSpeed", std::to_string(kDefaultSetupSpeed));
  return std::max(1, static_cast<int>(ParseScriptInteger(text)));
}

ShortcutBoxes ReadOfferedBoxes(const ScriptReader& read) {
  ShortcutBoxes offered;
  for (int n = 1; n <= kMaxShortcuts; ++n) {
    offered.AddTagsOf(read("ShortCut", NumberedKey("Name", n)));
  }
  return offered;
}

}  // namespace

StartValues ReadStartValues(const ScriptReader& read) {
  StartValues values;
  values.setup_title = ReadOr(read, "Title", "Setup", kDefaultTitle);
  values.unsetup_title = ReadOr(read, "Title", "UnSetup", values.setup_title);
  values.setup_speed = ReadSetupSpeed(read);
  values.options_enabled = read("Extend", "Enabled") != kOptionsOff;
  values.program_id = read("ProgramID", "ID");
  values.default_folder = ReadOr(read, "DefaultFolder", "Folder", kDefaultFolder);
  for (int n = 1; n <= kTopMessageLines; ++n) {
    values.top_message[n - 1] = read("TopMessage", NumberedKey("Message", n));
  }
  values.readme_file = read("Readme", "File");
  values.readme_title = read("Readme", "Title");
  values.offered_boxes = ReadOfferedBoxes(read);
  return values;
}

std::string ReadUninstallEntryName(const ScriptReader& read, std::string_view unsetup_title) {
  return ReadOr(read, "Title", "UnSetupKey", unsetup_title);
}

}  // namespace setup
