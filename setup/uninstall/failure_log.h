#pragma once
// The failures of an uninstall run, collected for the report at its end: two lines per failure,
// each ending in CR LF, the kind and the path, then the system's text for the error.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/error.h"
#include "setup/install/run_log.h"

namespace setup {

struct FailureLog {
  std::string text;
  int count = 0;
  RunLog* log = nullptr;  // where each failure, and what went well, is written as it happens

  // `marker` such as "<File> " or "<Folder> ".
  void Add(std::string_view marker, std::string_view path, platform::Error error);
  // An event that is no failure, for the run's log only.
  void Note(std::string_view event) const {
    if (log != nullptr) log->Write(event);
  }
  // The text as the lines the report shows, without their line ends.
  std::vector<std::string> Lines() const;
};

}  // namespace setup
