/*
 * Defines the pointer that GlobalMemory() dereferences, null until a back end is installed.
 */
#include "platform/midi/global_memory.h"

namespace platform::detail {

GlobalMemoryService* installedGlobalMemory = nullptr;

}  // namespace platform::detail
