// COM pointers that give their reference back: the counting on an object that keeps count, and
// a shell link of the platform's, the kind of object the installer makes.

#include "platform/win32/com_ptr.h"

#include <gtest/gtest.h>
#include <objbase.h>
#include <objidl.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <string>

namespace {

using platform::win32::ComPtr;

// An object that only counts its references; it answers for IUnknown alone.
class Counted final : public IUnknown {
 public:
  // A granted interface carries a reference of its own for the asker to give back; a refusal nulls
  // `out` and leaves the count as it was.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (IsEqualIID(iid, IID_IUnknown)) {
      *out = static_cast<IUnknown*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
  // It deletes nothing, as the tests keep these objects on the stack and read the count after the
  // last release. `lowest` keeps a dip to 0 visible even when a later AddRef hides it.
  ULONG STDMETHODCALLTYPE Release() override {
    --references;
    if (references < lowest) lowest = references;
    return references;
  }

  // The reference of whoever made it.
  ULONG references = 1;
  // At 0 a real object is gone.
  ULONG lowest = 1;
};

TEST(ComPtr, GivesItsReferenceBackOnceWhenItGoes) {
  Counted object;
  {
    // The constructor takes over the reference the object was made with and adds none: 1 on entry,
    // 0 after the block.
    const ComPtr<IUnknown> held(&object);
    EXPECT_EQ(held.Get(), &object);
  }
  // The count is unsigned, so a second release would wrap to a huge number and fail here just as a
  // missing one would.
  EXPECT_EQ(object.references, 0u);
}

TEST(ComPtr, DetachGivesTheReferenceUpUnreleased) {
  Counted object;
  {
    ComPtr<IUnknown> held(&object);
    EXPECT_EQ(held.Detach(), &object);
    EXPECT_FALSE(held);
  }
  EXPECT_EQ(object.references, 1u);
}

TEST(ComPtr, ResetAndPutGiveTheOldReferenceBackBeforeTakingANewOne) {
  Counted first, second;
  ComPtr<IUnknown> held(&first);
  held.Reset(&second);
  EXPECT_EQ(first.references, 0u);
  EXPECT_EQ(held.Get(), &second);

  // As an out parameter of the platform is filled.
  IUnknown** slot = held.Put();
  EXPECT_EQ(second.references, 0u);
  EXPECT_EQ(*slot, nullptr);
}

TEST(ComPtr, MovingHandsTheReferenceOverAndReleasesWhatIsOverwritten) {
  Counted first, second;
  {
    ComPtr<IUnknown> a(&first);
    ComPtr<IUnknown> b(std::move(a));
    EXPECT_FALSE(a);
    ComPtr<IUnknown> c(&second);
    c = std::move(b);
    // Assigning released what `c` held, while `first` went from `a` through `b` to `c` at a steady
    // count of 1. The emptied pointers release nothing at the end of the block.
    EXPECT_EQ(second.references, 0u);
    EXPECT_EQ(first.references, 1u);
  }
  EXPECT_EQ(first.references, 0u);
}

TEST(ComPtr, AsTakesAReferenceOfItsOwnOrNothing) {
  Counted object;
  {
    const ComPtr<IUnknown> held(&object);
    ComPtr<IUnknown> other;
    EXPECT_EQ(held.As(other), S_OK);
    EXPECT_EQ(other.Get(), &object);
    EXPECT_EQ(object.references, 2u);

    ComPtr<IPersistFile> unsupported;
    EXPECT_EQ(held.As(unsupported), E_NOINTERFACE);
    EXPECT_FALSE(unsupported);
  }
  EXPECT_EQ(object.references, 0u);
}

TEST(ComPtr, AsOntoItselfKeepsTheObject) {
  Counted object;
  {
    ComPtr<IUnknown> held(&object);
    EXPECT_EQ(held.As(held), S_OK);
    EXPECT_EQ(held.Get(), &object);
    EXPECT_EQ(object.references, 1u);
    // Asking first takes the count 1, 2, 1; releasing first takes it 1, 0, 1. The final count is
    // the same, so only `lowest` tells the two orders apart.
    EXPECT_EQ(object.lowest, 1u) << "the object was released before it was asked";
  }
  EXPECT_EQ(object.references, 0u);
}

TEST(ComPtr, HoldsAShellLinkAndItsFileInterface) {
  // SUCCEEDED also accepts S_FALSE, the answer when COM is already initialised on this thread.
  ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  {
    // The inner block ends before CoUninitialize, so both pointers release their objects while COM
    // is still up.
    ComPtr<IShellLinkW> link;
    ASSERT_EQ(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                               link.PutVoid()),
              S_OK);
    ASSERT_EQ(link->SetDescription(L"Melodan"), S_OK);
    ComPtr<IPersistFile> file;
    ASSERT_EQ(link.As(file), S_OK);
    CLSID kind{};
    EXPECT_EQ(file->GetClassID(&kind), S_OK);
    EXPECT_TRUE(IsEqualCLSID(kind, CLSID_ShellLink));

    wchar_t description[64] = {};
    EXPECT_EQ(link->GetDescription(description, 64), S_OK);
    EXPECT_EQ(std::wstring(description), L"Melodan");
  }
  CoUninitialize();
}

}  // namespace
