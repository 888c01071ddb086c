#pragma once
// The record a double-click in the file manager hands to the program: the command line names
// it, quoted or, by older shells and by hand, not.

#include <functional>
#include <string>
#include <string_view>

namespace melodan {

// The document the command line names: the quoted text when it starts with a quote; otherwise
// the whole text when it names a file (a name with blanks given without quotes), else its first
// blank-separated word. Empty when nothing is given.
std::string DocumentArgument(std::string_view argumentText,
                             const std::function<bool(const std::string&)>& isFile);

}  // namespace melodan
