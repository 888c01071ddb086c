#pragma once
// The integers of a setup script ("(Int)" and "(Dwd)" registry data, [Extend] SetupSpeed).

#include <cstdint>
#include <optional>
#include <string_view>

namespace setup {

// Leading blanks, an optional "+" or "-", then decimal digits or "$" and hexadecimal digits, and
// nothing after them. Text that is no integer gives 0, and so does a number that does not fit in
// 32 bits: decimal from -2147483648 to 2147483647; hexadecimal up to $FFFFFFFF, taken as the bit
// pattern of the 32-bit value (so "(Dwd)$FFFFFFFF" stores the double word FFFFFFFF).
std::int32_t ParseScriptInteger(std::string_view text);
// The same integer, or nothing when the text is no integer that fits.
std::optional<std::int32_t> TryParseScriptInteger(std::string_view text);

}  // namespace setup
