#pragma once
// The file associations the install changed, given back. The install pointed the extension's key
// (HKEY_CLASSES_ROOT\.<extension>) at its own file type and recorded the type it had before; the
// uninstall run undoes only that change, and only while it is still in place: an extension that
// another program has taken since keeps its new type. Nothing is reported as a failure; the log
// tells what became of each.

#include <string>
#include <string_view>
#include <vector>

#include "setup/util/slot_list.h"

namespace setup {

enum class RelateRestore {
  kGivenBack,  // the earlier type written back
  kRemoved,    // our type removed: the extension had none before
  kLeft,       // the extension is gone or another program's now: nothing was changed
  kFailed,     // the registry refused the change
  kRefused,    // the record's entry is malformed
};

// "given back", "left (…)": for the log.
std::string_view RelateRestoreName(RelateRestore restore);

struct RestoredRelate {
  std::string entry;  // as the record lists it
  RelateRestore restore;
};

// For each entry, in table order, while the extension's default value is still our own type:
// the earlier type is written back; without one (or with our own type, left by an aborted run)
// the default value is removed, and the key too when nothing else is left in it.
std::vector<RestoredRelate> RestoreAssociations(const SlotList& relates);

}  // namespace setup
