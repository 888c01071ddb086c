/*
 * Builds the Win32 services once and passes their addresses to InstallServices; being static, they
 * last until the program exits.
 */
#include "platform/win32/win32_platform.h"

#include "platform/services.h"
#include "platform/win32/win32_midi.h"
#include "platform/win32/win32_windows.h"

namespace platform::win32 {

void InstallWin32Platform() {
  static Win32WindowSystem windows;
  static Win32MidiOut midi;
  static Win32GlobalMemory memory;
  InstallServices(Services{&windows, &midi, &memory});
}

}  // namespace platform::win32
