#pragma once
// The settings of the setup script that start-up reads before the dialog waits for the user.

#include <array>
#include <string>

#include "setup/install/script/script_reader.h"
#include "setup/install/script/shortcut_boxes.h"

namespace setup {

inline constexpr int kTopMessageLines = 5;
inline constexpr int kDefaultSetupSpeed = 400;

struct StartValues {
  std::string setupTitle;               // SetupTitle: [Title] Setup, "Kaede Installer" by default
  std::string unsetupTitle;             // UnSetupTitle: [Title] UnSetup, the setup title by default
  int setupSpeed = kDefaultSetupSpeed;  // SetupSpeed: milliseconds, at least 1
  bool optionsEnabled = true;           // [Extend] Enabled is anything but exactly "False"
  std::string programId;                // ProgramID: [ProgramID] ID, may be empty
  std::string defaultFolder;  // [DefaultFolder] Folder, "(Prg)\" by default; macros unresolved
  std::array<std::string, kTopMessageLines> topMessage;  // [TopMessage] Message1..Message5
  std::string readmeFile;      // [Readme] File, relative to the source folder; may be empty
  std::string readmeTitle;     // [Readme] Title
  ShortcutBoxes offeredBoxes;  // boxes whose place tag some [ShortCut] Name1..Name20 contains
};

StartValues ReadStartValues(const ScriptReader& read);

// [ProgramID] Version and Publisher: what the system's list of programs shows beside the name.
struct PublisherValues {
  std::string version;
  std::string publisher;
};
PublisherValues ReadPublisherValues(const ScriptReader& read);

// The name of the system uninstall entry: [Title] UnSetupKey, the uninstall title by default.
std::string ReadUninstallEntryName(const ScriptReader& read, std::string_view unsetupTitle);

}  // namespace setup
