#include "setup/install/relate_phase.h"

#include "platform/system/registry.h"
#include "setup/util/strutil.h"

namespace setup {

namespace {

namespace registry = platform::registry;
constexpr auto kClasses = registry::Root::kClassesRoot;

bool UserAccepts(const RelateName& name, const RelateFile& file, RunHost& host) {
  return Ask(host, QuestionKind::kMakeAssociation, name.extension, file.program) == Answer::kYes;
}

// The extension's slot in the list, compared without regard to case; nothing when none has it.
bool IsRemembered(const SlotList& list, const std::string& extension) {
  const std::string wanted = MapString(extension, kLcmapUppercase);
  for (const std::string& slot : list.Slots()) {
    if (slot.empty()) continue;
    const std::string part = slot.substr(0, slot.find(','));
    if (MapString(part, kLcmapUppercase) == wanted) return true;
  }
  return false;
}

// The extension and the type its key names now. False when the list has no room: an association
// the uninstall could not undo is not made.
bool RememberEarlierType(const std::string& extension, InstallRun& run) {
  if (IsRemembered(run.restoreRelates, extension)) return true;
  registry::Key key;
  std::string earlier;
  if (registry::Key::Open(kClasses, "." + extension, key).Ok()) {
    earlier = key.ReadString("").value_or("");
  }
  // A type of our own there is what an earlier run left unfinished: there was none before it.
  if (earlier == extension + std::string(kOwnTypeSuffix)) earlier.clear();
  return run.restoreRelates.InsertUnique(extension + "," + earlier);
}

platform::Error SetDefault(const std::string& path, const std::string& value) {
  registry::Key key;
  if (const platform::Error made = registry::Key::Create(kClasses, path, key); made.Failed()) {
    return made;
  }
  return key.SetString("", value);
}

// The document goes in quotes: a path with a blank in it reaches the program as one argument.
std::string OpenCommand(const std::string& program) {
  const std::string quoted =
      program.find(' ') == std::string::npos ? program : "\"" + program + "\"";
  return quoted + " \"%1\"";
}

platform::Error WriteAssociation(const RelateName& name, const RelateFile& file) {
  const std::string type = name.extension + std::string(kOwnTypeSuffix);
  const std::pair<std::string, std::string> values[] = {
      {"." + name.extension, type},
      {type, name.description},
      {type + "\\DefaultIcon", file.iconLocation},
      {type + "\\shell\\open\\command", OpenCommand(file.program)},
  };
  for (const auto& [path, value] : values) {
    if (const platform::Error written = SetDefault(path, value); written.Failed()) return written;
  }
  return platform::error::kSuccess;
}

}  // namespace

PhaseEnd WritePlanRelates(const std::vector<RelateEntry>& planRelates, InstallRun& run,
                          RunHost& host) {
  for (const RelateEntry& entry : planRelates) {
    host.ShowStatus("関連付けを設定しています．．．");
    if (host.ProcessMessagesAndCheckAbort()) return PhaseEnd::kAbortRequested;
    const RelateName name = ParseRelateName(entry.name);
    const RelateFile file = ResolveRelateFile(entry.file, run.folders);
    if (!UserAccepts(name, file, host)) continue;
    if (!RememberEarlierType(name.extension, run)) {
      run.AddUnrecorded("<Relate> ", "." + name.extension);
      continue;
    }
    if (const platform::Error written = WriteAssociation(name, file); written.Failed()) {
      run.AddFailure("<Relate> ", "." + name.extension, written);
    } else {
      run.Log("association: ." + name.extension + " -> " + name.extension +
              std::string(kOwnTypeSuffix) + " (" + OpenCommand(file.program) + ")");
    }
  }
  return PhaseEnd::kDone;
}

}  // namespace setup
