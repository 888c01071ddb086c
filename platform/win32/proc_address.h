#pragma once
// A function of a loaded module, found by name (or number) and typed (internal to the Win32 back
// end).
//
// GetProcAddress gives every export one type; calling it as another type is only sound when the
// type names the export's real parameters and calling convention. The platform's exports use its
// own convention (WINAPI, STDAPICALLTYPE), which on 32-bit Windows is not the compiler's default:
// a pointer type without it would compile, call, and leave the stack wrong. So the type asked
// for must carry the convention; on 64-bit Windows there is one convention and any type passes.
//
//   using RegisterServer = HRESULT(STDAPICALLTYPE*)();
//   const auto registerServer = ProcAddress<RegisterServer>(module, "DllRegisterServer");

#include <windows.h>

#include <type_traits>

namespace platform::win32 {

template <typename F>
struct HasPlatformConvention : std::false_type {};
template <typename Result, typename... Args>
struct HasPlatformConvention<Result(WINAPI*)(Args...)> : std::true_type {};

// Null when the module has no such export (GetLastError tells why).
template <typename F>
F ProcAddress(HMODULE module, const char* name) {
  static_assert(std::is_pointer_v<F> && std::is_function_v<std::remove_pointer_t<F>>,
                "ProcAddress gives pointers to functions");
  static_assert(HasPlatformConvention<F>::value,
                "the platform's exports take its calling convention: declare the type WINAPI");
  // Through the generic function pointer type, the one way between two function types that the
  // Windows builds accept (-Werror=cast-function-type); the checks above stand in for theirs.
  using Generic = void (*)();
  return reinterpret_cast<F>(reinterpret_cast<Generic>(GetProcAddress(module, name)));
}

// The same for an export that has a number and no name (shell32's restart prompt is one). A name
// of its own, not an overload: a literal 0 would fit both the number and a null name.
template <typename F>
F ProcAddressByOrdinal(HMODULE module, WORD ordinal) {
  return ProcAddress<F>(module, MAKEINTRESOURCEA(ordinal));
}

}  // namespace platform::win32
