#pragma once
// SETUP.EXE /S: start-up, the run and the end without a window; every question answered by the
// unattended policy, every step in the log when one was asked for.

#include "setup/shell/shared_values.h"

namespace setup {

// `values.commandLine` is parsed and the log started; fills `values.exitCode`.
void RunSilently(SharedValues& values);

}  // namespace setup
