#pragma once
// Handles of the platform that close themselves (internal to the Win32 back end). Each kind of
// handle differs in three things only: its type, the value that stands for "none" (null for most,
// INVALID_HANDLE_VALUE for files and searches, a negative number for LZ files) and the call that
// gives it back. A traits class names the three; UniqueHandle does the owning, so that an early
// return or an exception can no longer leave a handle open.

#include <windows.h>
// windows.h first: the LZ header needs its types.
#include <lzexpand.h>

#include <utility>

namespace platform::win32 {

template <typename Traits>
class UniqueHandle {
 public:
  using Handle = typename Traits::Handle;

  UniqueHandle() noexcept = default;
  explicit UniqueHandle(Handle handle) noexcept : handle_(handle) {}
  ~UniqueHandle() { Reset(); }

  UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.Release()) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;

  Handle Get() const noexcept { return handle_; }
  bool Valid() const noexcept { return Traits::Valid(handle_); }
  explicit operator bool() const noexcept { return Valid(); }

  // Gives the handle up without closing it; the caller closes it from now on.
  [[nodiscard]] Handle Release() noexcept { return std::exchange(handle_, Traits::None()); }

  // Closes what is held and takes `handle` (by default: nothing).
  void Reset(Handle handle = Traits::None()) noexcept {
    const Handle old = std::exchange(handle_, handle);
    if (Traits::Valid(old)) Traits::Close(old);
  }

 private:
  Handle handle_ = Traits::None();
};

// Events, threads, processes and the like: their calls return null on failure.
struct KernelHandleTraits {
  using Handle = HANDLE;
  static Handle None() noexcept { return nullptr; }
  static bool Valid(Handle handle) noexcept { return handle != nullptr; }
  static void Close(Handle handle) noexcept { CloseHandle(handle); }
};

// CreateFileW returns INVALID_HANDLE_VALUE on failure, not null.
struct FileHandleTraits {
  using Handle = HANDLE;
  static Handle None() noexcept { return INVALID_HANDLE_VALUE; }
  static bool Valid(Handle handle) noexcept {
    return handle != INVALID_HANDLE_VALUE && handle != nullptr;
  }
  static void Close(Handle handle) noexcept { CloseHandle(handle); }
};

// A file search from FindFirstFileW; it is not a kernel handle and is closed by its own call.
struct FindHandleTraits {
  using Handle = HANDLE;
  static Handle None() noexcept { return INVALID_HANDLE_VALUE; }
  static bool Valid(Handle handle) noexcept {
    return handle != INVALID_HANDLE_VALUE && handle != nullptr;
  }
  static void Close(Handle handle) noexcept { FindClose(handle); }
};

// Fonts, brushes, bitmaps: a GDI object must not be selected into a device context when it goes.
template <typename Object>
struct GdiObjectTraits {
  using Handle = Object;
  static Handle None() noexcept { return nullptr; }
  static bool Valid(Handle handle) noexcept { return handle != nullptr; }
  static void Close(Handle handle) noexcept { DeleteObject(handle); }
};

// Memory device contexts from CreateCompatibleDC; those of a window go back by ReleaseDC instead
// (WindowDc below).
struct MemoryDcTraits {
  using Handle = HDC;
  static Handle None() noexcept { return nullptr; }
  static bool Valid(Handle handle) noexcept { return handle != nullptr; }
  static void Close(Handle handle) noexcept { DeleteDC(handle); }
};

// Icons that LoadImageW made; shared icons (LR_SHARED) belong to the system and are never held.
struct IconTraits {
  using Handle = HICON;
  static Handle None() noexcept { return nullptr; }
  static bool Valid(Handle handle) noexcept { return handle != nullptr; }
  static void Close(Handle handle) noexcept { DestroyIcon(handle); }
};

// A module that LoadLibraryW loaded: the hold on it is given back, the module may stay.
struct ModuleTraits {
  using Handle = HMODULE;
  static Handle None() noexcept { return nullptr; }
  static bool Valid(Handle handle) noexcept { return handle != nullptr; }
  static void Close(Handle handle) noexcept { FreeLibrary(handle); }
};

// LZ files: LZOpenFileW returns a negative error code on failure.
struct LzFileTraits {
  using Handle = INT;
  static Handle None() noexcept { return -1; }
  static bool Valid(Handle handle) noexcept { return handle >= 0; }
  static void Close(Handle handle) noexcept { LZClose(handle); }
};

// Memory the system allocated for the caller (CommandLineToArgvW), given back by LocalFree.
struct LocalMemoryTraits {
  using Handle = void*;
  static Handle None() noexcept { return nullptr; }
  static bool Valid(Handle handle) noexcept { return handle != nullptr; }
  static void Close(Handle handle) noexcept { LocalFree(handle); }
};

using UniqueKernelHandle = UniqueHandle<KernelHandleTraits>;
using UniqueFile = UniqueHandle<FileHandleTraits>;
using UniqueFind = UniqueHandle<FindHandleTraits>;
template <typename Object>
using UniqueGdiObject = UniqueHandle<GdiObjectTraits<Object>>;
using UniqueFont = UniqueGdiObject<HFONT>;
using UniqueBrush = UniqueGdiObject<HBRUSH>;
using UniqueBitmap = UniqueGdiObject<HBITMAP>;
using UniqueMemoryDc = UniqueHandle<MemoryDcTraits>;
using UniqueIcon = UniqueHandle<IconTraits>;
using UniqueModule = UniqueHandle<ModuleTraits>;
using UniqueLzFile = UniqueHandle<LzFileTraits>;
using UniqueLocalMemory = UniqueHandle<LocalMemoryTraits>;

// The device context of a window (or of the screen, for a null window), given back to the
// window it came from.
class WindowDc {
 public:
  explicit WindowDc(HWND window) noexcept : window_(window), dc_(GetDC(window)) {}
  ~WindowDc() {
    if (dc_ != nullptr) ReleaseDC(window_, dc_);
  }
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;

  HDC Get() const noexcept { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

}  // namespace platform::win32
