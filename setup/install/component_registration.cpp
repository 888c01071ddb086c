/*
 * Has a component file register itself and, when that fails, tells the user which kind of failure
 * it was.
 */
#include "setup/install/component_registration.h"

#include <cstdint>

#include "platform/system/component.h"

namespace setup {

namespace {

QuestionKind FailureKind(platform::component::Registration result) {
  using platform::component::Registration;
  switch (result) {
    case Registration::kNotLoaded:
      return QuestionKind::kComponentNotLoaded;
    case Registration::kNoEntry:
      return QuestionKind::kComponentHasNoEntry;
    case Registration::kEntryFailed:
    // RegisterComponent returns before asking for a kind when the result is kRegistered, so in
    // practice only kEntryFailed leads to the return below.
    case Registration::kRegistered:
      break;
  }
  return QuestionKind::kComponentEntryFailed;
}

}  // namespace

bool RegisterComponent(RunHost& host, const std::string& file) {
  std::int32_t status = 0;
  const auto result = platform::component::RegisterServer(file, status);
  if (result == platform::component::Registration::kRegistered) return true;
  (void)Ask(host, FailureKind(result), file);
  return false;
}

}  // namespace setup
