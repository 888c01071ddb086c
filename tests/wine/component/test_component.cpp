// A component for the tests: its DllRegisterServer returns the status named by the environment
// variable TEST_COMPONENT_STATUS (0 when it is not set) and counts its calls in
// TEST_COMPONENT_CALLS, so that a test can tell that it ran. A test of another process (the
// installer, run end to end) cannot read that count: when TEST_COMPONENT_MARKER names a file, each
// call appends the path it was loaded from to that file, one line each.

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void AppendOwnPathToMarker() {
  char marker[MAX_PATH] = {};
  const DWORD length = GetEnvironmentVariableA("TEST_COMPONENT_MARKER", marker, sizeof marker);
  if (length == 0 || length >= sizeof marker) return;
  HMODULE self = nullptr;
  GetModuleHandleExA(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      reinterpret_cast<LPCSTR>(&AppendOwnPathToMarker), &self);
  char path[MAX_PATH] = {};
  GetModuleFileNameA(self, path, sizeof path);
  HANDLE file = CreateFileA(marker, FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  const std::string line = std::string(path) + "\r\n";
  DWORD written = 0;
  WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  CloseHandle(file);
}

}  // namespace

extern "C" HRESULT STDAPICALLTYPE DllRegisterServer() {
  AppendOwnPathToMarker();
  char value[32] = {};
  const DWORD length = GetEnvironmentVariableA("TEST_COMPONENT_STATUS", value, sizeof value);
  char calls[32] = {};
  GetEnvironmentVariableA("TEST_COMPONENT_CALLS", calls, sizeof calls);
  std::snprintf(calls, sizeof calls, "%ld", std::strtol(calls, nullptr, 10) + 1);
  SetEnvironmentVariableA("TEST_COMPONENT_CALLS", calls);
  if (length == 0 || length >= sizeof value) return S_OK;
  return static_cast<HRESULT>(std::strtoul(value, nullptr, 0));  // 0x8... fits only unsigned
}
