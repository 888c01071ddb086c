// The machine's folders, the program's path and arguments, and named mutexes on Windows.

#include "platform/system/machine.h"

#include <windows.h>
// <windows.h> must come first.
#include <shellapi.h>

#include <string>

#include "platform/win32/unique_handle.h"
#include "platform/win32/wide_text.h"

namespace platform::machine {

namespace {

// Asks with a growing buffer: no answer is ever cut or read past its end.
template <typename Query>
std::string AskForFolder(Query query) {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = query(static_cast<DWORD>(buffer.size()), buffer.data());
    if (length == 0) return {};
    if (length < buffer.size()) {
      buffer.resize(length);
      break;
    }
    buffer.resize(length + 1);
  }
  return win32::Narrow(buffer);
}

}  // namespace

std::string detail::ReportedTempFolder() {
  return AskForFolder([](DWORD size, wchar_t* out) { return GetTempPathW(size, out); });
}

std::string detail::ReportedWindowsFolder() {
  return AskForFolder([](DWORD size, wchar_t* out) { return GetWindowsDirectoryW(out, size); });
}

std::string detail::ReportedSystemFolder() {
  return AskForFolder([](DWORD size, wchar_t* out) { return GetSystemDirectoryW(out, size); });
}

std::string LocalTimestamp() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  char text[32];
  wsprintfA(text, "%04u-%02u-%02u %02u:%02u:%02u.%03u", now.wYear, now.wMonth, now.wDay, now.wHour,
            now.wMinute, now.wSecond, now.wMilliseconds);
  return text;
}

int ProgramBits() { return static_cast<int>(sizeof(void*) * 8); }

std::string ProgramPath() {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return {};
    if (length < buffer.size()) {
      buffer.resize(length);
      return win32::Narrow(buffer);
    }
    buffer.resize(buffer.size() * 2);
  }
}

std::string FirstArgument() {
  int count = 0;
  LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  const win32::UniqueLocalMemory held(arguments);
  if (arguments == nullptr || count < 2) return {};
  return win32::Narrow(arguments[1]);
}

std::string ArgumentText() {
  std::wstring_view line = GetCommandLineW();
  // The program's name: up to the closing quote when it is quoted, else up to a blank.
  std::size_t end = 0;
  if (!line.empty() && line[0] == L'"') {
    end = line.find(L'"', 1);
    end = end == std::wstring_view::npos ? line.size() : end + 1;
  } else {
    end = line.find_first_of(L" \t");
    if (end == std::wstring_view::npos) end = line.size();
  }
  line.remove_prefix(end);
  const std::size_t start = line.find_first_not_of(L" \t");
  return start == std::wstring_view::npos ? std::string() : win32::Narrow(line.substr(start));
}

struct InstanceLock::State {
  win32::UniqueKernelHandle mutex;
};

InstanceLock::InstanceLock(std::unique_ptr<State> state) : state_(std::move(state)) {}
InstanceLock::~InstanceLock() = default;

std::unique_ptr<InstanceLock> InstanceLock::Claim(const std::string& name) {
  // Made and tested in one call: between a test and a creation another process could slip in.
  auto state = std::make_unique<State>();
  state->mutex.Reset(CreateMutexW(nullptr, FALSE, win32::Wide(name).c_str()));
  if (!state->mutex || GetLastError() == ERROR_ALREADY_EXISTS) return nullptr;
  return std::unique_ptr<InstanceLock>(new InstanceLock(std::move(state)));
}

}  // namespace platform::machine
