#include "setup/install/component_registration.h"

#include <cstdint>

#include "platform/system/component.h"
#include "platform/ui/window_system.h"

namespace setup {

namespace {

std::string_view FailureSentence(platform::component::Registration result) {
  using platform::component::Registration;
  switch (result) {
    case Registration::kNotLoaded:
      return "の読み込みに失敗しました．";
    case Registration::kNoEntry:
      return "のDllRegisterServerエントリが見つかりません．";
    case Registration::kEntryFailed:
    case Registration::kRegistered:
      break;
  }
  return "のDllRegisterServer関数が失敗しました．";
}

}  // namespace

bool RegisterComponent(RunHost& host, const std::string& file) {
  std::int32_t status = 0;
  const auto result = platform::component::RegisterServer(file, status);
  if (result == platform::component::Registration::kRegistered) return true;
  host.Ask(file + std::string(FailureSentence(result)), kRegistrationCaption,
           platform::mb::kOk | platform::mb::kIconWarning);
  return false;
}

}  // namespace setup
