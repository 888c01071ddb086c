/*
 * Keeps a run's log by appending a line at a time; the first failed write silences the rest until
 * Start is called again.
 */
#include "setup/install/run_log.h"

#include "platform/files/file_system.h"
#include "platform/files/whole_file.h"
#include "platform/system/machine.h"

namespace setup {

platform::Error RunLog::Start(std::string path) {
  path_ = std::move(path);
  failure_ = platform::error::kSuccess;
  (void)platform::fs::WriteAttributes(path_, platform::fs::attr::kArchive);
  failure_ = platform::fs::WriteAll(path_, {});
  return failure_;
}

void RunLog::Write(std::string_view event) {
  if (!Writing()) return;
  std::string line = platform::machine::LocalTimestamp();
  line.append("  ").append(event).append("\r\n");
  failure_ = platform::fs::AppendAll(path_, line);
}

}  // namespace setup
