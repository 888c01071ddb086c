// A component for the tests: its DllRegisterServer returns the status named by the environment
// variable TEST_COMPONENT_STATUS (0 when it is not set) and counts its calls in
// TEST_COMPONENT_CALLS, so that a test can tell that it ran.

#include <windows.h>

#include <cstdio>
#include <cstdlib>

extern "C" HRESULT STDAPICALLTYPE DllRegisterServer() {
  char value[32] = {};
  const DWORD length = GetEnvironmentVariableA("TEST_COMPONENT_STATUS", value, sizeof value);
  char calls[32] = {};
  GetEnvironmentVariableA("TEST_COMPONENT_CALLS", calls, sizeof calls);
  std::snprintf(calls, sizeof calls, "%ld", std::strtol(calls, nullptr, 10) + 1);
  SetEnvironmentVariableA("TEST_COMPONENT_CALLS", calls);
  if (length == 0 || length >= sizeof value) return S_OK;
  return static_cast<HRESULT>(std::strtoul(value, nullptr, 0));  // 0x8... fits only unsigned
}
