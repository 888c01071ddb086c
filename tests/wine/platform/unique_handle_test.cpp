// Handles that close themselves: the owning, on a stand-in that records what it closes, and each
// kind of the platform's handles, really opened and really closed.

#include "platform/win32/unique_handle.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

namespace {

using platform::win32::UniqueHandle;

// ---- The owning ----

std::vector<int> closed;

// Handles are numbers; 0 is none, and so is every negative number.
struct RecordedTraits {
  using Handle = int;
  static Handle None() noexcept { return 0; }
  static bool Valid(Handle handle) noexcept { return handle > 0; }
  // Closing only adds to the record, so a test can see the order of closings and a handle closed
  // twice.
  static void Close(Handle handle) noexcept { closed.push_back(handle); }
};
using Recorded = UniqueHandle<RecordedTraits>;

class UniqueHandleOwning : public ::testing::Test {
 protected:
  // The record is shared by all the tests on this fixture, so each has to start with an empty one.
  void SetUp() override { closed.clear(); }
};

TEST_F(UniqueHandleOwning, ClosesWhatItHoldsOnceWhenItGoes) {
  {
    const Recorded handle(7);
    EXPECT_TRUE(handle.Valid());
    EXPECT_EQ(handle.Get(), 7);
  }
  // Comparing the whole record catches both a missed closing and a second one.
  EXPECT_EQ(closed, std::vector<int>{7});
}

TEST_F(UniqueHandleOwning, NoneAndFailureValuesAreNeverClosed) {
  {
    const Recorded empty;
    // -3 is not the value None() returns, so the owner has to ask Valid() rather than compare with
    // None().
    const Recorded failed(-3);
    EXPECT_FALSE(empty);
    EXPECT_FALSE(failed);
  }
  EXPECT_TRUE(closed.empty());
}

TEST_F(UniqueHandleOwning, ReleaseGivesTheHandleUpUnclosed) {
  int released = 0;
  {
    Recorded handle(7);
    released = handle.Release();
    EXPECT_FALSE(handle);
  }
  EXPECT_EQ(released, 7);
  EXPECT_TRUE(closed.empty());
}

TEST_F(UniqueHandleOwning, ResetClosesTheOldHandleAndTakesTheNewOne) {
  Recorded handle(7);
  handle.Reset(8);
  EXPECT_EQ(closed, std::vector<int>{7});
  EXPECT_EQ(handle.Get(), 8);
  // Reset without a handle closes 8 and leaves none held.
  handle.Reset();
  EXPECT_EQ(closed, (std::vector<int>{7, 8}));
  EXPECT_FALSE(handle);
}

TEST_F(UniqueHandleOwning, MovingHandsOwnershipOverAndClosesWhatIsOverwritten) {
  {
    Recorded first(7);
    Recorded second(std::move(first));
    EXPECT_FALSE(first);
    EXPECT_EQ(second.Get(), 7);

    Recorded third(9);
    third = std::move(second);
    // The 9 is closed during the assignment, not when the scope ends.
    EXPECT_EQ(closed, std::vector<int>{9});
    EXPECT_EQ(third.Get(), 7);

    // The reference makes source and target the same object. An assignment that closed its old
    // handle before taking the source's would close the 7 and go on holding it.
    auto& self = third;
    third = std::move(self);
    EXPECT_EQ(third.Get(), 7) << "moved onto itself, it must keep its handle";
  }
  // The 7 passed through three owners and is closed once, by the last; the two it was moved out of
  // add nothing.
  EXPECT_EQ(closed, (std::vector<int>{9, 7}));
}

// ---- The platform's handles ----

std::wstring TempFile() {
  wchar_t folder[MAX_PATH] = {};
  wchar_t name[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, folder);
  // With 0 as its number the call picks an unused name and also creates the file, so the opening
  // below has to accept a file that exists.
  GetTempFileNameW(folder, L"mel", 0, name);
  return name;
}

// One kind of handle: how the platform opens one, what its opening call returns when it fails,
// and whether a handle is still open.
struct KernelHandles {
  using Unique = platform::win32::UniqueKernelHandle;
  static HANDLE Open() { return CreateEventW(nullptr, TRUE, FALSE, nullptr); }
  static HANDLE Failed() { return OpenEventW(EVENT_ALL_ACCESS, FALSE, L"MelodanNoSuchEvent"); }
  static bool IsOpen(HANDLE handle) {
    DWORD flags = 0;
    // The flags themselves do not matter: the call fails for a handle that is no longer open.
    return GetHandleInformation(handle, &flags) != FALSE;
  }
};

struct Files {
  using Unique = platform::win32::UniqueFile;
  static HANDLE Open() {
    return CreateFileW(TempFile().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                       FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  }
  static HANDLE Failed() {
    // A failed CreateFileW returns INVALID_HANDLE_VALUE, where OpenEventW returns null. That is
    // why files need another test for validity than other kernel handles.
    return CreateFileW(L"C:\\MelodanNoSuchFolder\\file", GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
  }
  static bool IsOpen(HANDLE handle) { return KernelHandles::IsOpen(handle); }
};

struct FileSearches {
  using Unique = platform::win32::UniqueFind;
  static HANDLE Open() {
    WIN32_FIND_DATAW data{};
    return FindFirstFileW(L"C:\\windows\\*", &data);
  }
  static HANDLE Failed() {
    WIN32_FIND_DATAW data{};
    // FindFirstFileW also fails with INVALID_HANDLE_VALUE, not null.
    return FindFirstFileW(L"C:\\MelodanNoSuchFolder\\*", &data);
  }
  // A search that has run out of names is still open.
  static bool IsOpen(HANDLE handle) {
    WIN32_FIND_DATAW data{};
    return FindNextFileW(handle, &data) != FALSE || GetLastError() != ERROR_INVALID_HANDLE;
  }
};

struct Fonts {
  using Unique = platform::win32::UniqueFont;
  static HFONT Open() {
    LOGFONTW font{};
    font.lfHeight = -12;
    return CreateFontIndirectW(&font);
  }
  static HFONT Failed() { return CreateFontIndirectW(nullptr); }
  // GetObjectType returns 0 for a handle that is no longer a GDI object.
  static bool IsOpen(HFONT font) { return GetObjectType(font) == OBJ_FONT; }
};

struct MemoryDcs {
  using Unique = platform::win32::UniqueMemoryDc;
  static HDC Open() { return CreateCompatibleDC(nullptr); }
  static HDC Failed() { return CreateCompatibleDC(reinterpret_cast<HDC>(0x4321)); }
  static bool IsOpen(HDC dc) { return GetObjectType(dc) == OBJ_MEMDC; }
};

struct Icons {
  using Unique = platform::win32::UniqueIcon;
  static HICON Open() {
    // One bit a pixel: 16 rows of 2 bytes make the 32 bytes of each bitmap.
    static const BYTE mask[32] = {};
    static const BYTE colour[32] = {};
    return CreateIcon(nullptr, 16, 16, 1, 1, mask, colour);
  }
  static HICON Failed() {
    return static_cast<HICON>(
        LoadImageW(GetModuleHandleW(nullptr), L"MELODAN_NO_SUCH_ICON", IMAGE_ICON, 0, 0, 0));
  }
  static bool IsOpen(HICON icon) {
    ICONINFO info{};
    if (!GetIconInfo(icon, &info)) return false;
    // GetIconInfo makes new bitmaps for its caller, so they have to be deleted here or each check
    // would leak them.
    DeleteObject(info.hbmMask);
    DeleteObject(info.hbmColor);
    return true;
  }
};

// A system library the test program does not load by itself.
constexpr wchar_t kSpareLibrary[] = L"cabinet.dll";

struct Modules {
  using Unique = platform::win32::UniqueModule;
  static HMODULE Open() { return LoadLibraryW(kSpareLibrary); }
  static HMODULE Failed() { return LoadLibraryW(L"melodan_no_such_library.dll"); }
  // GetModuleHandleW adds no reference, so asking does not keep the library loaded.
  static bool IsOpen(HMODULE module) { return GetModuleHandleW(kSpareLibrary) == module; }
};

struct LzFiles {
  using Unique = platform::win32::UniqueLzFile;
  // The test program itself: a file that is there and needs no cleaning up.
  static INT Open() {
    OFSTRUCT info{};
    std::wstring name(MAX_PATH, L'\0');
    // Cuts the buffer to the length of the path that was written.
    name.resize(GetModuleFileNameW(nullptr, name.data(), MAX_PATH));
    return LZOpenFileW(name.data(), &info, OF_READ | OF_SHARE_DENY_NONE);
  }
  static INT Failed() {
    OFSTRUCT info{};
    std::wstring name = L"C:\\MelodanNoSuchFolder\\file";
    return LZOpenFileW(name.data(), &info, OF_READ);
  }
  // Seeks 0 bytes from the current place, which moves nothing and gives a negative error for a
  // handle that is not open.
  static bool IsOpen(INT handle) { return LZSeek(handle, 0, 1) >= 0; }
};

// The fixture is empty: it only carries the kind, so that each typed test below runs once for
// every type in Kinds.
template <typename Kind>
class PlatformHandle : public ::testing::Test {};

using Kinds =
    ::testing::Types<KernelHandles, Files, FileSearches, Fonts, MemoryDcs, Icons, Modules, LzFiles>;
TYPED_TEST_SUITE(PlatformHandle, Kinds);

TYPED_TEST(PlatformHandle, IsClosedByTheCallOfItsKindWhenItGoes) {
  if (std::is_same_v<TypeParam, Modules>) {
    // A library that something else had loaded would stay loaded after the owner lets go, and the
    // last check would fail for no fault of the handle.
    ASSERT_EQ(GetModuleHandleW(kSpareLibrary), nullptr) << "the library is already loaded";
  }
  typename TypeParam::Unique::Handle raw{};
  {
    const typename TypeParam::Unique handle(TypeParam::Open());
    ASSERT_TRUE(handle.Valid());
    // The bare value outlives its owner and serves only to ask whether it is still open.
    raw = handle.Get();
    EXPECT_TRUE(TypeParam::IsOpen(raw));
  }
  // Nothing may be opened between the end of the scope and this check, because the system can give
  // a closed handle's value to the next one.
  EXPECT_FALSE(TypeParam::IsOpen(raw));
}

// The opening call's failure value must count as none: held as a handle, it would be "closed".
TYPED_TEST(PlatformHandle, FailureOfTheOpeningCallHoldsNothing) {
  const typename TypeParam::Unique failed(TypeParam::Failed());
  EXPECT_FALSE(failed.Valid());
  EXPECT_FALSE(typename TypeParam::Unique().Valid());
}

}  // namespace
