#pragma once
// Components that register themselves: a library is loaded by its full path, its standard entry
// DllRegisterServer is called on this thread, and the library is unloaded again. What the entry
// does is the component's own affair. Nothing is thrown; paths are UTF-8.

#include <cstdint>
#include <string>

namespace platform::component {

enum class Registration {
  kRegistered,   // the entry returned 0
  kNotLoaded,    // missing, not a library, or a library it needs is missing
  kNoEntry,      // the library exports no DllRegisterServer
  kEntryFailed,  // the entry returned another status, a positive one included
};

// Loads the library at `path` (a full path: the library search never decides which file is
// loaded), calls its DllRegisterServer and unloads it. `status` gets the entry's result.
Registration RegisterServer(const std::string& path, std::int32_t& status);

}  // namespace platform::component
