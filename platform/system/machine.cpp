// The machine's folders within the limit the setup program can record, on every back end.

#include "platform/system/machine.h"

#include "platform/core/text.h"

namespace platform::machine {

namespace {

std::string WithinLimit(std::string folder) {
  return text::ToSjis(folder).bytes.size() > kFolderLimit ? std::string() : folder;
}

}  // namespace

std::string TempFolder() { return WithinLimit(detail::ReportedTempFolder()); }
std::string WindowsFolder() { return WithinLimit(detail::ReportedWindowsFolder()); }
std::string SystemFolder() { return WithinLimit(detail::ReportedSystemFolder()); }

}  // namespace platform::machine
