#pragma once
// An open registry key that closes itself (internal to the Win32 back end). It holds keys that
// the program opened or created; the predefined roots (HKEY_CURRENT_USER and the others) are the
// platform's and are passed as they are.

#include <windows.h>

#include <utility>

namespace platform::win32 {

class RegistryKey {
 public:
  RegistryKey() noexcept = default;
  explicit RegistryKey(HKEY key) noexcept : key_(key) {}
  ~RegistryKey() { Reset(); }

  RegistryKey(RegistryKey&& other) noexcept : key_(other.Release()) {}
  RegistryKey& operator=(RegistryKey&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }
  RegistryKey(const RegistryKey&) = delete;
  RegistryKey& operator=(const RegistryKey&) = delete;

  HKEY Get() const noexcept { return key_; }
  explicit operator bool() const noexcept { return key_ != nullptr; }

  // Gives the key up without closing it; the caller closes it from now on.
  [[nodiscard]] HKEY Release() noexcept { return std::exchange(key_, nullptr); }

  // Closes what is held and takes `key` (by default: nothing).
  void Reset(HKEY key = nullptr) noexcept {
    const HKEY old = std::exchange(key_, key);
    if (old != nullptr) RegCloseKey(old);
  }

  // For the out parameter of RegOpenKeyExW and RegCreateKeyExW: what was held is closed first.
  HKEY* Put() noexcept {
    Reset();
    return &key_;
  }

 private:
  HKEY key_ = nullptr;
};

}  // namespace platform::win32
