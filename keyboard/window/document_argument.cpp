/*
 * Picks the record's path out of the raw command-line text, with the caller's file test deciding
 * whether unquoted text with blanks is one name.
 */
#include "keyboard/window/document_argument.h"

namespace melodan {

namespace {

constexpr std::string_view kBlanks = " \t";

std::string_view Trimmed(std::string_view text) {
  const std::size_t start = text.find_first_not_of(kBlanks);
  if (start == std::string_view::npos) return {};
  return text.substr(start, text.find_last_not_of(kBlanks) - start + 1);
}

}  // namespace

std::string DocumentArgument(std::string_view argumentText,
                             const std::function<bool(const std::string&)>& isFile) {
  const std::string_view text = Trimmed(argumentText);
  if (text.empty()) return {};
  if (text.front() == '"') {
    const std::size_t close = text.find('"', 1);
    // Without a closing quote the length is npos, which takes the rest. For "a b" in quotes, close
    // is 4 and the length 3.
    return std::string(text.substr(1, close == std::string_view::npos ? close : close - 1));
  }
  const std::string whole(text);
  if (isFile(whole)) return whole;
  return std::string(text.substr(0, text.find_first_of(kBlanks)));
}

}  // namespace melodan
