/*
 * Hands the Win32 services over as pointers; they are function-local statics, so those pointers
 * stay valid after the call returns.
 */
#include "platform/win32/platform.h"

#include "platform/services.h"
#include "platform/win32/global_memory.h"
#include "platform/win32/midi_out.h"
#include "platform/win32/window_system.h"

namespace platform::win32 {

void InstallWin32Platform() {
  static Win32WindowSystem windows;
  static Win32MidiOut midi;
  static Win32GlobalMemory memory;
  InstallServices(Services{&windows, &midi, &memory});
}

}  // namespace platform::win32
