#pragma once
// Starting what the shell opens (a program with its parameters, or a document with the program
// associated with it) and the system's own restart prompt.

#include <string>

#include "platform/ui/messages.h"

namespace platform::shell {

// Asks the shell to open `file` with `parameters` (none when empty); true when it did.
bool Open(const std::string& file, const std::string& parameters);

// The system's question whether to restart now, in its own words, owned by `owner`; true when the
// user agreed (the system then restarts by itself).
bool AskToRestart(WindowHandle owner);

}  // namespace platform::shell
