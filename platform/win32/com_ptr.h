#pragma once
// A COM interface pointer that holds one reference and gives it back when it goes (internal to
// the Win32 back end). Move-only: a second holder of the same object asks for its own reference
// with QueryInterface, so that every reference taken is visibly given back once.

#include <windows.h>
// windows.h first.
#include <unknwn.h>

#include <utility>

namespace platform::win32 {

template <typename Interface>
class ComPtr {
 public:
  ComPtr() noexcept = default;
  // Takes over a reference the caller holds (as an out parameter of the platform hands it over).
  explicit ComPtr(Interface* pointer) noexcept : pointer_(pointer) {}
  ~ComPtr() { Reset(); }

  ComPtr(ComPtr&& other) noexcept : pointer_(other.Detach()) {}
  ComPtr& operator=(ComPtr&& other) noexcept {
    if (this != &other) Reset(other.Detach());
    return *this;
  }
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;

  Interface* Get() const noexcept { return pointer_; }
  Interface* operator->() const noexcept { return pointer_; }
  explicit operator bool() const noexcept { return pointer_ != nullptr; }

  // Gives the reference up without releasing it. Not called Release: on a COM pointer that name
  // means giving the reference back, the opposite.
  [[nodiscard]] Interface* Detach() noexcept { return std::exchange(pointer_, nullptr); }

  // Gives back the reference held and takes over `pointer`'s (by default: none).
  void Reset(Interface* pointer = nullptr) noexcept {
    Interface* old = std::exchange(pointer_, pointer);
    if (old != nullptr) old->Release();
  }

  // For a call that hands out a reference through an out parameter: what was held is given back
  // first, so that the new reference cannot overwrite it unreleased.
  Interface** Put() noexcept {
    Reset();
    return &pointer_;
  }
  // The same for calls that take the interface's IID and a void** (CoCreateInstance,
  // QueryInterface).
  void** PutVoid() noexcept { return reinterpret_cast<void**>(Put()); }

  // Another interface of the same object, with a reference of its own.
  template <typename Other>
  HRESULT As(ComPtr<Other>& other) const noexcept {
    if (pointer_ == nullptr) return E_POINTER;
    // Through a local: `other` may be this very pointer, whose reference must outlive the call.
    void* found = nullptr;
    const HRESULT result = pointer_->QueryInterface(__uuidof(Other), &found);
    other.Reset(static_cast<Other*>(found));
    return result;
  }

 private:
  Interface* pointer_ = nullptr;
};

}  // namespace platform::win32
