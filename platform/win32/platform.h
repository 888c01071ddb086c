#pragma once
// The Win32 platform: real windows, the platform's message loop, winmm MIDI output and kernel
// global memory. A program installs it once, first thing in main.

namespace platform::win32 {

void InstallWin32Platform();

}  // namespace platform::win32
