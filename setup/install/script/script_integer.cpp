#include "setup/install/script/script_integer.h"

#include <optional>

namespace setup {

namespace {

constexpr std::uint64_t kLargestHex = 0xFFFFFFFFu;
constexpr std::uint64_t kLargestPositive = 0x7FFFFFFFu;
constexpr std::uint64_t kLargestNegative = 0x80000000u;

std::optional<unsigned> DigitValue(char c, unsigned base) {
  unsigned value = base;
  if (c >= '0' && c <= '9') value = static_cast<unsigned>(c - '0');
  if (c >= 'A' && c <= 'F') value = static_cast<unsigned>(c - 'A' + 10);
  if (c >= 'a' && c <= 'f') value = static_cast<unsigned>(c - 'a' + 10);
  if (value >= base) return std::nullopt;
  return value;
}

// All of `digits` as one number in `base`; nothing when a character is no digit, when there are
// no digits, or when the number grows beyond `largest`.
std::optional<std::uint64_t> ParseDigits(std::string_view digits, unsigned base,
                                         std::uint64_t largest) {
  if (digits.empty()) return std::nullopt;
  std::uint64_t number = 0;
  for (const char c : digits) {
    const std::optional<unsigned> digit = DigitValue(c, base);
    if (!digit) return std::nullopt;
    number = number * base + *digit;
    if (number > largest) return std::nullopt;
  }
  return number;
}

}  // namespace

std::int32_t ParseScriptInteger(std::string_view text) {
  return TryParseScriptInteger(text).value_or(0);
}

std::optional<std::int32_t> TryParseScriptInteger(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  const bool hex = !text.empty() && text.front() == '$';
  if (hex) text.remove_prefix(1);
  const std::uint64_t largest =
      hex ? kLargestHex : (negative ? kLargestNegative : kLargestPositive);
  const std::optional<std::uint64_t> magnitude = ParseDigits(text, hex ? 16 : 10, largest);
  if (!magnitude) return std::nullopt;
  // Unsigned arithmetic wraps modulo 2^32, which is the bit pattern the registry stores.
  const std::uint32_t bits = static_cast<std::uint32_t>(*magnitude);
  return static_cast<std::int32_t>(negative ? 0u - bits : bits);
}

}  // namespace setup
