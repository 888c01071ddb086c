// Functions of loaded modules by name: called with their own arguments and results, missing ones,
// and the registration entry of a system library as the installer will look it up.

#include "platform/win32/proc_address.h"

#include <gtest/gtest.h>

#include "platform/win32/unique_handle.h"

namespace {

using platform::win32::HasPlatformConvention;
using platform::win32::ProcAddress;

using RegisterServer = HRESULT(STDAPICALLTYPE*)();

static_assert(HasPlatformConvention<RegisterServer>::value);
static_assert(HasPlatformConvention<WNDPROC>::value);
#ifndef _WIN64
// Where the conventions differ, a type without the platform's is refused.
static_assert(!HasPlatformConvention<HRESULT (*)()>::value);
static_assert(!HasPlatformConvention<LRESULT (*)(HWND, UINT, WPARAM, LPARAM)>::value);
#endif

HMODULE Kernel() { return GetModuleHandleW(L"kernel32.dll"); }

TEST(ProcAddress, CallsAnExportWithItsOwnArgumentsAndResult) {
  const auto mulDiv = ProcAddress<int(WINAPI*)(int, int, int)>(Kernel(), "MulDiv");
  ASSERT_NE(mulDiv, nullptr);
  EXPECT_EQ(mulDiv(6, 7, 2), 21);
  EXPECT_EQ(mulDiv(-5, 3, 2), MulDiv(-5, 3, 2));

  const auto tickCount = ProcAddress<DWORD(WINAPI*)()>(Kernel(), "GetTickCount");
  ASSERT_NE(tickCount, nullptr);
  const DWORD before = GetTickCount();
  const DWORD through = tickCount();
  EXPECT_LE(through - before, 1000u);
}

TEST(ProcAddress, IsNullForANameTheModuleDoesNotExport) {
  SetLastError(ERROR_SUCCESS);
  EXPECT_EQ(ProcAddress<DWORD(WINAPI*)()>(Kernel(), "MelodanNoSuchExport"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
}

TEST(ProcAddress, FindsTheRegistrationEntryOfASystemLibrary) {
  const platform::win32::UniqueModule library(LoadLibraryW(L"oleaut32.dll"));
  ASSERT_TRUE(library.Valid());
  // Looked up, not called: registering would change the system the tests run on.
  EXPECT_NE(ProcAddress<RegisterServer>(library.Get(), "DllRegisterServer"), nullptr);
  EXPECT_EQ(ProcAddress<RegisterServer>(library.Get(), "DllNoSuchEntry"), nullptr);
}

}  // namespace
