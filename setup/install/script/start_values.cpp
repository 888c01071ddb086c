/*
 * Turns the setup script into the plain values that start-up and the uninstall information need.
 * Texts with a default go through ReadOr, so an empty value counts as missing. Nothing is kept
 * between calls, and the one order that matters is in ReadStartValues, where the setup title is
 * read before the uninstall title that falls back on it.
 */
#include "setup/install/script/start_values.h"

#include <algorithm>

#include "setup/install/script/install_plan.h"
#include "setup/install/script/script_integer.h"

namespace setup {

namespace {

constexpr std::string_view kDefaultTitle = "Kaede Installer";
constexpr std::string_view kDefaultFolder = "(Prg)\\";
constexpr std::string_view kOptionsOff = "False";

// A value that is no number says nothing of the pause the author wanted: it gets the pause of a
// missing value rather than none at all.
int ReadSetupSpeed(const ScriptReader& read) {
  const std::string text = ReadOr(read, "Extend", "SetupSpeed", std::to_string(kDefaultSetupSpeed));
  // The floor applies after the fallback: a parsed 0 becomes 1, while a text that does not parse
  // becomes 400.
  return std::max(1, static_cast<int>(TryParseScriptInteger(text).value_or(kDefaultSetupSpeed)));
}

ShortcutBoxes ReadOfferedBoxes(const ScriptReader& read) {
  ShortcutBoxes offered;
  for (const std::string& name : ReadNumbered(read, "ShortCut", "Name", {1, kMaxShortcuts})) {
    offered.AddTagsOf(name);
  }
  return offered;
}

}  // namespace

StartValues ReadStartValues(const ScriptReader& read) {
  StartValues values;
  values.setupTitle = ReadOr(read, "Title", "Setup", kDefaultTitle);
  // The setup title already has its own default here, so with both keys missing the uninstall
  // title is "Kaede Installer" too.
  values.unsetupTitle = ReadOr(read, "Title", "UnSetup", values.setupTitle);
  values.setupSpeed = ReadSetupSpeed(read);
  // The comparison is case-sensitive: "false" or an empty value leaves the options on.
  values.optionsEnabled = read("Extend", "Enabled") != kOptionsOff;
  values.programId = read("ProgramID", "ID");
  values.defaultFolder = ReadOr(read, "DefaultFolder", "Folder", kDefaultFolder);
  for (int n = 1; n <= kTopMessageLines; ++n) {
    // Keys count from 1 and the array from 0: Message1 goes to topMessage[0], Message5 to
    // topMessage[4].
    values.topMessage[n - 1] = read("TopMessage", NumberedKey("Message", n));
  }
  values.readmeFile = read("Readme", "File");
  values.readmeTitle = read("Readme", "Title");
  values.offeredBoxes = ReadOfferedBoxes(read);
  return values;
}

PublisherValues ReadPublisherValues(const ScriptReader& read) {
  return {read("ProgramID", "Version"), read("ProgramID", "Publisher")};
}

std::string ReadUninstallEntryName(const ScriptReader& read, std::string_view unsetupTitle) {
  return ReadOr(read, "Title", "UnSetupKey", unsetupTitle);
}

}  // namespace setup
