#pragma once
// The log of one run of the setup program: UTF-8 text, one line per event with the local time,
// each line on the disk before the next event (a run that dies leaves its log up to there). A
// log without a file writes nothing. Writing never stops a run: the first failure is kept for
// the program to report once, and nothing more is written.

#include <string>
#include <string_view>

#include "platform/core/error.h"

namespace setup {

class RunLog {
 public:
  // Starts the log in `path`, replacing a file of that name. The error when it cannot be made;
  // the log then writes nothing.
  [[nodiscard]] platform::Error Start(std::string path);
  void Write(std::string_view event);

  bool Writing() const { return !path_.empty() && failure_.Ok(); }
  const std::string& Path() const { return path_; }
  // The first failure to write, or success.
  platform::Error Failure() const { return failure_; }

 private:
  std::string path_;
  platform::Error failure_;
};

}  // namespace setup
