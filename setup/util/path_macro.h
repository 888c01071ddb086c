#pragma once
// Path macros such as "(Prg)" in script values, replaced by their folders.

#include <string>
#include <string_view>

namespace setup {

// Every occurrence of `macro` (exact, case-sensitive) becomes `folder` with exactly one
// backslash between it and what follows. The search goes on behind each inserted folder, so a
// folder that itself contains the macro is inserted once and not again.
std::string ReplaceMacro(std::string_view text, std::string_view macro, std::string_view folder);

}  // namespace setup
