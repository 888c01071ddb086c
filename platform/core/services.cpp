/*
 * Holds the process-wide service pointers and swaps them as one set.
 */
#include "platform/core/services.h"

namespace platform {

namespace detail {
Services installed;
}

Services InstallServices(const Services& services) {
  Services previous = detail::installed;
  detail::installed = services;
  return previous;
}

}  // namespace platform
