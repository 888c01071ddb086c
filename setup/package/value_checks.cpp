// The value pass of the script checker: each value as the program reads it, judged by the
// program's own parsers (tags, integers, registry keys and values, the restart request).

#include <array>
#include <optional>

#include "platform/core/text.h"
#include "setup/install/script/execute_file.h"
#include "setup/install/script/install_plan.h"
#include "setup/install/script/registry_entry.h"
#include "setup/install/script/relate_entry.h"
#include "setup/install/script/script_integer.h"
#include "setup/install/script/script_tag.h"
#include "setup/install/script/shortcut_boxes.h"
#include "setup/install/script/start_values.h"
#include "setup/package/check_context.h"
#include "setup/package/script_vocabulary.h"
#include "setup/util/strutil.h"

namespace setup::package {

namespace {

// Passed to Value in CheckLengths as the size limit, so that a value comes back beyond the 254
// bytes that the program's reader keeps and the two can be compared.
constexpr std::size_t kWholeValue = std::size_t{1} << 30;
constexpr std::string_view kOptionsOff = "False";
constexpr int kPlaceTagLength = 5;
// Both the length of a tag such as '(Dwd)' and the offset at which a tagged number's text starts
// in the value.
constexpr int kTypeTagLength = 5;

const std::vector<std::string_view> kPlaceTags = {kPlaceDesktop, kPlaceStartMenu, kPlaceStartUp,
                                                  kPlaceSendTo};
// Used for the wording of messages, not for the decision: NamedRoot says whether a tag is a root.
// A root missing here would just lose its case note and its suggestion. The same holds for
// kTypeTags, where ParseRegistryValue decides. kPlaceTags and kStartMacros below and above do
// decide what counts as known.
const std::vector<std::string_view> kRootTags = {"(Cuser)", "(Class)", "(Local)", "(Users)"};
const std::vector<std::string_view> kTypeTags = {"(Str)", "(Exp)", "(Int)", "(Dwd)", "(Bin)"};
const std::vector<std::string_view> kStartMacros = {kMacroPrg, kMacroWin, kMacroSys, kMacroBoo};

std::string Quote(std::string_view text) {
  std::string quoted = "'";
  return quoted.append(text).append("'");
}

// Gives text that can be appended without a test: empty when no known name differs from the token
// by case alone, otherwise the suggestion. With kRootTags, '(local)' gives "; did you mean
// (Local)?".
std::string DidYouMean(std::string_view token, const std::vector<std::string_view>& known) {
  const std::string exact = SameInAnotherCase(token, known);
  return exact.empty() ? std::string() : "; did you mean " + exact + "?";
}

// Values longer than the reader's 254 bytes: what the program gets is their start.
void CheckLengths(CheckContext& c) {
  // Walks the keys that the program itself asks for, numbered ones included, so a key that it
  // never reads is not measured here.
  for (const VocabularySection& section : ScriptVocabulary::Get().Sections()) {
    for (const std::string& key : section.keys) {
      const int line = c.Line(section.name, key);
      if (line == 0) continue;
      const std::string whole = c.document.Value(section.name, key, "", kWholeValue);
      const std::string read = c.read(section.name, key);
      if (whole == read) continue;
      std::string text = key + " is " + std::to_string(ShiftJisLength(whole)) +
                         " bytes in Shift-JIS; SETUP reads only the first 254";
      // The prefix test also guards the subtraction and substr below, which need `read` to be no
      // longer than `whole`. For 300 plain ASCII bytes, 254 are read and 46 lost: the message
      // shows the last 20 read and the first 40 lost, then "..." because 46 is more than 40. When
      // the text read is no prefix, the message stops at the length.
      if (whole.starts_with(read)) {
        text += ", up to " + Quote(RightPart(read, 20)) + ", and loses " +
                Quote(LeftPart(whole.substr(read.size()), 40)) +
                (whole.size() - read.size() > 40 ? "..." : "");
      }
      c.Add(Severity::kError, line, text);
    }
  }
}

// Values come through c.read, so they are judged as the program receives them, after any cut that
// CheckLengths reports. Keys without special rules are just passed to NoMacrosIn with a name for
// the message.
void CheckStartValues(CheckContext& c) {
  for (const std::string_view key : {"Setup", "UnSetup", "UnSetupKey"}) {
    c.NoMacrosIn("Title", key, c.read("Title", key), "a title");
  }
  const std::string entryName = c.read("Title", "UnSetupKey");
  if (entryName.find('\\') != std::string::npos) {
    c.Add(Severity::kWarning, c.Line("Title", "UnSetupKey"),
          "a '\\' in UnSetupKey puts the uninstall entry in a key below another, where the "
          "system's list of programs does not look");
  }

  const std::string speed = c.read("Extend", "SetupSpeed");
  if (!speed.empty()) {
    const std::optional<std::int32_t> number = TryParseScriptInteger(speed);
    // The program's own start-up reader supplies the pause that stays in force, so the message
    // names the actual number and needs no copy of the default here.
    const StartValues start = ReadStartValues(c.read);
    if (!number) {
      c.Add(Severity::kWarning, c.Line("Extend", "SetupSpeed"),
            Quote(speed) + " is no integer: the pause stays " + std::to_string(start.setupSpeed) +
                " ms");
    } else if (*number < 1) {
      c.Add(Severity::kWarning, c.Line("Extend", "SetupSpeed"),
            "a pause below 1 ms counts as 1 ms");
    }
  }
  // Only exactly "False" disables; a writer who meant "off" otherwise gets the options enabled.
  const std::string enabled = c.read("Extend", "Enabled");
  const std::string folded = Folded(enabled);
  // The exact spelling has to be excluded first, because 'False' folds to "FALSE" as well. So
  // 'false', 'No' and '0' are reported, while 'False', 'True' and an empty value are not.
  if (enabled != kOptionsOff &&
      (folded == "FALSE" || folded == "NO" || folded == "OFF" || folded == "0")) {
    c.Add(Severity::kWarning, c.Line("Extend", "Enabled"),
          "only exactly 'False' disables the options; " + Quote(enabled) + " leaves them enabled");
  }

  c.NoMacrosIn("ProgramID", "ID", c.read("ProgramID", "ID"), "the program's ID");
  c.NoMacrosIn("ProgramID", "Version", c.read("ProgramID", "Version"), "the version");
  c.NoMacrosIn("ProgramID", "Publisher", c.read("ProgramID", "Publisher"), "the publisher");
  for (int n = 1; n <= kTopMessageLines; ++n) {
    const std::string key = NumberedKey("Message", n);
    c.NoMacrosIn("TopMessage", key, c.read("TopMessage", key), "the opening message");
  }
  c.NoMacrosIn("Readme", "File", c.read("Readme", "File"), "the readme's name");
  c.NoMacrosIn("Readme", "Title", c.read("Readme", "Title"), "the readme's title");

  const std::string folder = c.read("DefaultFolder", "Folder");
  // Each macro found is handled on its own, so a folder with two unreplaced macros gets two
  // warnings. One that differs from a replaced macro by case alone, such as '(win)', also gets the
  // suggestion.
  for (const std::string& macro : AnyMacros(folder)) {
    const bool replaced =
        std::find(kStartMacros.begin(), kStartMacros.end(), macro) != kStartMacros.end();
    if (replaced) continue;
    const std::string exact = SameInAnotherCase(macro, kStartMacros);
    std::string text = macro +
                       " stays as written in the initial folder: only (Prg), (Win), "
                       "(Sys) and (Boo) are replaced there";
    if (!exact.empty()) text += "; did you mean " + exact + "?";
    c.Add(Severity::kWarning, c.Line("DefaultFolder", "Folder"), text);
  }
  // A folder with a macro is left out: one that begins with '(Prg)' becomes a full path only after
  // replacement, and macros that are not replaced have had their warning above. An empty folder is
  // no mistake either.
  if (!folder.empty() && AnyMacros(folder).empty() && !IsFullPath(folder)) {
    c.Add(Severity::kWarning, c.Line("DefaultFolder", "Folder"),
          Quote(folder) + " is not a full path: the folder box starts with a relative folder");
  }
}

void CheckFileValues(CheckContext& c) {
  for (const NumberedValue& file : ReadNumberedValues(c.read, "CopyFile", "File", {1, kMaxFiles})) {
    const std::string key = NumberedKey("File", file.number);
    const std::string_view value = file.value;
    const std::size_t comma = value.find(',');
    // Without a comma, find gives npos and substr takes the whole value as the path, so a value
    // without options needs no case of its own.
    const std::string_view path = value.substr(0, comma);
    const std::string_view marker = path.substr(0, std::min(kDiskChangeMarker.size(), path.size()));
    // True for '(dch)', which equals the marker once case is folded but not as written. A start
    // shorter than the marker cannot match, so short paths fall through to the next test.
    const bool mistypedMarker =
        marker != kDiskChangeMarker && Folded(marker) == Folded(kDiskChangeMarker);
    if (mistypedMarker) {
      // The destination then begins with the five characters: a relative path, a folder of
      // that name wherever SETUP runs.
      c.AddAt(Severity::kError, "CopyFile", key, 0,
              Quote(marker) +
                  " is no disk-change marker (markers are case-sensitive): no disk is asked for, "
                  "and the five characters stay part of the path; did you mean (Dch)?");
    } else if (path.find(kDiskChangeMarker) != std::string_view::npos &&
               !path.starts_with(kDiskChangeMarker)) {
      c.AddAt(Severity::kWarning, "CopyFile", key, path.find(kDiskChangeMarker),
              "(Dch) marks a disk change only at the start of the value; here it stays part of the "
              "path");
    }
    // A mistyped marker is skipped like a correct one, so that its five characters, reported
    // above, are not examined again as part of the destination.
    const bool marked = mistypedMarker || path.starts_with(kDiskChangeMarker);
    const std::size_t pathAt = marked ? kDiskChangeMarker.size() : 0;
    // The offset goes along with the shortened text so that a finding's position counts from the
    // start of the whole value. In '(Dch)(Prg)\A,1' the path is examined from 5 and the options
    // from the comma at 12.
    c.MacrosInDestination("CopyFile", key, path.substr(pathAt), pathAt);
    if (comma != std::string_view::npos) {
      c.NoMacrosIn("CopyFile", key, value.substr(comma), "the options", comma);
    }
  }
}

void CheckFolderValues(CheckContext& c) {
  for (const NumberedValue& folder :
       ReadNumberedValues(c.read, "MakeFolder", "Folder", {1, kMaxFolders})) {
    c.MacrosInDestination("MakeFolder", NumberedKey("Folder", folder.number), folder.value);
  }
}

// What a place tag does, for the messages.
std::string_view PlaceText(ShortcutPlace place) {
  // There is no default label, so a compiler that checks switches can point out an enumerator
  // added later. The return after the switch answers for kPrograms and for a value outside the
  // enumeration. The two functions below are built alike.
  switch (place) {
    case ShortcutPlace::kDesktop:
      return "the desktop";
    case ShortcutPlace::kStartUp:
      return "the start-up folder";
    case ShortcutPlace::kSendTo:
      return "the Send To folder";
    case ShortcutPlace::kPrograms:
      break;
  }
  return "the Programs folder";
}

// The tag that belongs to a check box, used to name it in a message and to find its position in
// the value.
std::string_view BoxTag(ShortcutBox box) {
  switch (box) {
    case ShortcutBox::kDesktop:
      return kPlaceDesktop;
    case ShortcutBox::kStartUp:
      return kPlaceStartUp;
    case ShortcutBox::kSendTo:
      return kPlaceSendTo;
    case ShortcutBox::kStartMenu:
      break;
  }
  return kPlaceStartMenu;
}

// Turns a box into the place it stands for, so that the box governing a link can be compared with
// the place the link goes to. The Start Menu box corresponds to the Programs folder.
ShortcutPlace PlaceOfBox(ShortcutBox box) {
  switch (box) {
    case ShortcutBox::kDesktop:
      return ShortcutPlace::kDesktop;
    case ShortcutBox::kStartUp:
      return ShortcutPlace::kStartUp;
    case ShortcutBox::kSendTo:
      return ShortcutPlace::kSendTo;
    case ShortcutBox::kStartMenu:
      break;
  }
  return ShortcutPlace::kPrograms;
}

void CheckShortcutValues(CheckContext& c) {
  for (const NumberedValue& make :
       ReadNumberedValues(c.read, "ShortCut", "Make", {1, kMaxShortcuts})) {
    c.MacrosSpelt("ShortCut", NumberedKey("Make", make.number), make.value);
  }
  for (const NumberedValue& entry :
       ReadNumberedValues(c.read, "ShortCut", "Name", {1, kMaxShortcuts})) {
    const std::string key = NumberedKey("Name", entry.number);
    const int line = c.Line("ShortCut", key);
    const std::string_view value = entry.value;
    const std::size_t comma = value.find(',');
    const std::string_view name = value.substr(0, comma);
    // The setup's own function says where the link goes and what it is called; just these two
    // results are used below. The first field is a fixed text, so the outcome does not depend on
    // the matching Make value.
    const ShortcutLink link = ResolveShortcut({"X", std::string(value)}, c.folders);
    const std::optional<std::string_view> tag = LeadingTag(name, kPlaceTagLength);
    const bool known =
        tag && std::find(kPlaceTags.begin(), kPlaceTags.end(), *tag) != kPlaceTags.end();
    // The message grows by what applies: a case note if the tag differs by case alone, then the
    // place the link gets, then a note if no check box governs it. A name without a leading tag is
    // not reported here.
    if (tag && !known) {
      std::string text = Quote(*tag) + " is no place tag";
      if (!SameInAnotherCase(*tag, kPlaceTags).empty()) text += " (tags are case-sensitive)";
      text += ": the link goes to the Programs folder";
      if (!GoverningBox(value)) text += " and no check box governs it";
      c.AddAt(Severity::kWarning, "ShortCut", key, 0, text + DidYouMean(*tag, kPlaceTags));
    }
    // The box and the place are worked out separately and can disagree. With a box of kDesktop and
    // a link place of kPrograms, PlaceOfBox gives kDesktop, the two differ, and the warning points
    // at the desktop tag in the value.
    if (const std::optional<ShortcutBox> box = GoverningBox(value);
        box && PlaceOfBox(*box) != link.place) {
      c.AddAt(Severity::kWarning, "ShortCut", key, value.find(BoxTag(*box)),
              std::string(BoxTag(*box)) + " in the name decides whether the link is made (its " +
                  "check box), but the link goes to " + std::string(PlaceText(link.place)));
    }
    c.NoMacrosIn("ShortCut", key, name, "a link name");
    // The search gives npos both for an empty name and for one made of backslashes alone. A
    // backslash is missing from the forbidden characters below because it separates folders in the
    // name.
    if (link.linkName.find_first_not_of('\\') == std::string::npos) {
      c.Add(Severity::kWarning, line, "the link has no name: SETUP makes a file named '.lnk'");
    } else if (const std::size_t bad = link.linkName.find_first_of(":*?\"<>|/");
               bad != std::string::npos) {
      // The name's characters stand in the value as written (tags and folders before them).
      c.AddAt(Severity::kWarning, "ShortCut", key, name.find(link.linkName[bad]),
              "the link name " + Quote(link.linkName) +
                  " holds a character that no file name may hold: no link is made");
    }
    if (comma != std::string_view::npos) {
      // Text and offset both start one past the comma and must change together. In 'Tool,(Prg)'
      // the comma is at 4, so the macro is reported at 5.
      c.MacrosSpelt("ShortCut", key, value.substr(comma + 1), comma + 1);
    }
  }
}

// Shared by the keys to write and the keys to delete. The consequence of an unknown root differs
// between them, so the caller supplies that part of the message.
void CheckRootTag(CheckContext& c, std::string_view section, std::string_view key,
                  std::string_view value, std::string_view whatHappens) {
  if (const std::optional<std::string_view> tag = RootTagOf(value); tag && !NamedRoot(*tag)) {
    std::string text = Quote(*tag) + " names no root";
    if (!SameInAnotherCase(*tag, kRootTags).empty()) text += " (tags are case-sensitive)";
    // The tag's position is the distance between two pointers, which is defined only while
    // RootTagOf returns a view into `value` itself. A tag copied elsewhere would break it.
    c.AddAt(Severity::kWarning, section, key, static_cast<std::size_t>(tag->data() - value.data()),
            text + ": " + std::string(whatHappens) + DidYouMean(*tag, kRootTags));
  }
  // Folding makes 'hkey_local_machine' count as well. This test does not depend on the one for
  // tags above.
  if (Folded(value).starts_with("HKEY_")) {
    c.AddAt(Severity::kWarning, section, key, 0,
            "roots are written as tags: " + Quote(LeftPart(value, 20)) +
                "... is a key of that name below HKEY_CURRENT_USER; write (Local), (Cuser), "
                "(Class) or (Users)");
  }
}

void CheckRegistryValues(CheckContext& c) {
  for (const NumberedValue& key :
       ReadNumberedValues(c.read, "Registry", "Key", {1, kMaxRegistry})) {
    const std::string name = NumberedKey("Key", key.number);
    CheckRootTag(c, "Registry", name, key.value, "the key is written below HKEY_CURRENT_USER");
    c.NoMacrosIn("Registry", name, key.value, "a registry key");
    if (ParseRegistryKey(key.value).NamesRootOnly()) {
      c.AddAt(Severity::kError, "Registry", name, 0,
              "the key is a root itself: SETUP writes no value there and reports a failure");
    }
  }
  for (const NumberedValue& name :
       ReadNumberedValues(c.read, "Registry", "Name", {1, kMaxRegistry})) {
    c.NoMacrosIn("Registry", NumberedKey("Name", name.number), name.value, "a value name");
  }
  for (const NumberedValue& value :
       ReadNumberedValues(c.read, "Registry", "Value", {1, kMaxRegistry})) {
    const std::string key = NumberedKey("Value", value.number);
    c.MacrosSpelt("Registry", key, value.value);
    // Macros are expanded before parsing, so the type and text are those of the expanded value.
    // The tag check below looks at the value as written, which keeps its position right for the
    // message.
    const RegistryData data = ParseRegistryValue(ExpandRunMacros(value.value, c.folders));
    const std::string_view start = std::string_view(value.value).substr(0, kTypeTagLength);
    // A macro such as '(Prg)' is also five characters in parentheses, hence the AnyMacros test:
    // '(Prg)\App' is an ordinary string. '(dwd)5' looks tagged yet parses as a string, so it is
    // reported with '(Dwd)' suggested. '(Str)' is exempt below because a string is what it asks
    // for.
    const bool looksTagged = start.size() == kTypeTagLength && start.front() == '(' &&
                             start.back() == ')' && AnyMacros(start).empty();
    if (data.type == RegistryValueType::kString && looksTagged && start != "(Str)") {
      std::string text = Quote(start) + " is no type tag";
      if (!SameInAnotherCase(start, kTypeTags).empty()) text += " (tags are case-sensitive)";
      c.AddAt(Severity::kWarning, "Registry", key, 0,
              text + ": the whole value is written as a string" + DidYouMean(start, kTypeTags));
    }
    // A number's text follows its type tag.
    if (data.type == RegistryValueType::kNumber && !TryParseScriptInteger(data.text)) {
      c.AddAt(Severity::kWarning, "Registry", key, kTypeTagLength,
              Quote(data.text) + " is no 32-bit integer: SETUP writes the number 0");
    }
    if (data.type == RegistryValueType::kBinary) {
      c.AddAt(Severity::kWarning, "Registry", key, 0,
              "(Bin) values are not written: SETUP makes the key and stores nothing");
    }
  }
}

void CheckRelateValues(CheckContext& c) {
  for (const NumberedValue& name : ReadNumberedValues(c.read, "Relate", "Name", {1, kMaxRelates})) {
    c.NoMacrosIn("Relate", NumberedKey("Name", name.number), name.value, "an association's name");
  }
  for (const NumberedValue& file : ReadNumberedValues(c.read, "Relate", "File", {1, kMaxRelates})) {
    c.MacrosSpelt("Relate", NumberedKey("File", file.number), file.value);
  }
}

void CheckDeleteKeys(CheckContext& c) {
  for (const NumberedValue& key :
       ReadNumberedValues(c.read, "DeleteRegistry", "Key", {1, kMaxDeleteKeys})) {
    const std::string name = NumberedKey("Key", key.number);
    CheckRootTag(c, "DeleteRegistry", name, key.value,
                 "the uninstall takes the whole text as a key below HKEY_CURRENT_USER");
    c.NoMacrosIn("DeleteRegistry", name, key.value, "a key the uninstall deletes");
    // The recorded-key parser is used here, unlike for [Registry], because the uninstall is what
    // reads these keys. A key can therefore be judged differently in the two sections.
    if (ParseRecordedRegistryKey(key.value).NamesRootOnly()) {
      c.AddAt(Severity::kError, "DeleteRegistry", name, 0,
              "the key is a root itself: the uninstall never deletes a root");
    }
  }
}

void CheckExecuteValue(CheckContext& c) {
  const std::string value = ReadExecuteFile(c.read);
  if (value.empty()) return;
  const int line = c.Line("ExecuteFile", "File");
  // Matches 'windows_reboot' but not the exact request. The return below keeps such a value from
  // also being checked for macros as if a program had been meant.
  if (value != kRebootRequest && Folded(value) == Folded(kRebootRequest)) {
    c.Add(Severity::kWarning, line,
          Quote(value) +
              " is taken as a program to start, not as the restart request, which "
              "is exactly WINDOWS_REBOOT");
    return;
  }
  c.MacrosSpelt("ExecuteFile", "File", value);
}

}  // namespace

// The passes share nothing but `c`, through which they read values and add findings. None uses a
// result of another, so their order decides just the order in which findings are added. One key
// can get findings from several: CheckLengths reports a cut value, and the pass for its section
// then judges what is left of it.
void CheckValues(CheckContext& c) {
  CheckLengths(c);
  CheckStartValues(c);
  CheckFolderValues(c);
  CheckFileValues(c);
  CheckShortcutValues(c);
  CheckRegistryValues(c);
  CheckRelateValues(c);
  CheckDeleteKeys(c);
  CheckExecuteValue(c);
}

}  // namespace setup::package
