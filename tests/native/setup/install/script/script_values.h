#pragma once
// A setup script written in a test as UTF-8 text, held in memory as the Shift-JIS file it stands
// for and read by the settings-file rules.

#include <string>
#include <string_view>

#include "platform/core/text.h"
#include "setup/install/script/run_macros.h"
#include "setup/install/script/script_reader.h"
#include "setup/install/script/shortcut_boxes.h"

namespace script_test {

class ScriptValues {
 public:
  explicit ScriptValues(std::string_view text)
      : read_(setup::ScriptBytesReader(platform::text::Utf8ToSjis(text))) {}

  std::string Read(std::string_view section, std::string_view key) const {
    return read_(section, key);
  }
  const setup::ScriptReader& Reader() const { return read_; }

 private:
  setup::ScriptReader read_;
};

// Folders behind the macros, as a run knows them once the target folder is chosen.
inline setup::MacroFolders SampleFolders() {
  setup::MacroFolders folders;
  folders.target = "D:\\Apps\\Viewer\\";
  folders.programFiles = "C:\\Program Files";
  folders.windows = "C:\\WINDOWS";
  folders.system = "C:\\WINDOWS\\SYSTEM";
  folders.temp = "C:\\TEMP\\";
  return folders;
}

inline setup::ShortcutBoxes AllTicked() { return {true, true, true, true}; }

}  // namespace script_test
