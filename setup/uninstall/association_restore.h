#pragma once
// The file associations the install changed, given back. The install pointed the extension's key
// (HKEY_CLASSES_ROOT\.<extension>) at its own file type and recorded the type it had before; the
// uninstall run undoes only that change, and only while it is still in place: an extension that
// another program has taken since keeps its new type. Nothing is reported.

#include "setup/util/slot_list.h"

namespace setup {

// For each entry, in table order, while the extension's default value is still our own type:
// the earlier type is written back; without one (or with our own type, left by an aborted run)
// the default value is removed, and the key too when nothing else is left in it.
void RestoreAssociations(const SlotList& relates);

}  // namespace setup
