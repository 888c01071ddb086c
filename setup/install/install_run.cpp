#include "setup/install/install_run.h"

#include "setup/util/fileutil.h"

namespace setup {

void InstallRun::AddFailure(std::string_view marker, std::string_view path, platform::Error error) {
  failureText.append(marker).append(path).append("\r\n");
  failureText.append(SystemErrorText(error)).append("\r\n");
  ++failureCount;
}

}  // namespace setup
