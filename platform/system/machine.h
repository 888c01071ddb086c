#pragma once
// What the setup program asks of the machine at start: the folders the platform names, the
// running program and its first argument, and a name that only one process may hold at a time.
// Texts are UTF-8; nothing is thrown.

#include <memory>
#include <string>

namespace platform::machine {

// The folders longer than this many bytes of Shift-JIS are taken as not reported: the setup
// program records them in its settings files, whose values are cut at 254 bytes.
inline constexpr std::size_t kFolderLimit = 255;

// As the platform reports them ("C:\WINDOWS\TEMP\" with, the others without, a trailing
// backslash); empty when it reports none, or one longer than kFolderLimit.
std::string TempFolder();
std::string WindowsFolder();
std::string SystemFolder();

namespace detail {
// The folders as the back end finds them, whatever their length.
std::string ReportedTempFolder();
std::string ReportedWindowsFolder();
std::string ReportedSystemFolder();
}  // namespace detail

// The full path of the running program's file.
std::string ProgramPath();
// The running program's width, 32 or 64 bits. On 64-bit Windows a 32-bit program sees the
// registry's 32-bit view (HKLM\SOFTWARE\WOW6432Node) and SysWOW64 as its system folder.
int ProgramBits();
// The first argument of the command line, without its quotes; empty when there is none.
std::string FirstArgument();
// The command line after the program's name and the blanks that follow it, as it was given
// (quotes kept): a document name given without quotes may hold blanks.
std::string ArgumentText();

// The machine's local time to the millisecond, "2026-12-15 21:34:03.123", for logs.
std::string LocalTimestamp();

// A name held by one process of the machine at a time, until the holder ends or lets it go.
class InstanceLock {
 public:
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // The lock, or null when another process holds the name already.
  static std::unique_ptr<InstanceLock> Claim(const std::string& name);

  struct State;

 private:
  explicit InstanceLock(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace platform::machine
