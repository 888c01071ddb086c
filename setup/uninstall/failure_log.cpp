/*
 * Collects failures in one growing text of CR LF lines, passes each on to the run's log, and
 * splits the text again on request.
 */
#include "setup/uninstall/failure_log.h"

#include "setup/util/fileutil.h"

namespace setup {

void FailureLog::Add(std::string_view marker, std::string_view path, platform::Error error) {
  text.append(marker).append(path).append("\r\n");
  const std::string reason = SystemErrorText(error);
  text.append(reason).append("\r\n");
  ++count;
  Note("failure: " + std::string(marker) + std::string(path) + ": " + reason);
}

std::vector<std::string> FailureLog::Lines() const {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Only text closed by CR LF becomes a line; an unfinished tail is left out.
  for (std::size_t end = text.find("\r\n"); end != std::string::npos;
       end = text.find("\r\n", start)) {
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

}  // namespace setup
