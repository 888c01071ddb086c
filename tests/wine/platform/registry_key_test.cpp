// Registry keys that close themselves, on a key of the test's own under HKEY_CURRENT_USER.

#include "platform/win32/registry_key.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::win32::RegistryKey;

// Checks who closes a registry key and when, by asking the registry itself about the raw handle
// and not the object that held it. Each test starts with a key named after the process id, which
// is deleted again afterwards, and opens further handles on that same key. A test that follows a
// handle copies its raw value first, because the owning object no longer gives it after a close or
// a move.
bool IsOpen(HKEY key) {
  DWORD subKeys = 0;
  return RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, nullptr,
                          nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

class RegistryKeyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, key_.Put(), nullptr),
              ERROR_SUCCESS);
  }
  void TearDown() override {
    // Our handle is closed first, so that the key is not deleted while the fixture still holds it
    // open.
    key_.Reset();
    RegDeleteTreeW(HKEY_CURRENT_USER, path_.c_str());
  }

  // The handle comes back raw and is the caller's to close, so the tests wrap it at once.
  HKEY OpenAgain() {
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, path_.c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
    return key;
  }

  const std::wstring path_ =
      L"Software\\MelodanTest\\RegistryKey" + std::to_wstring(GetCurrentProcessId());
  RegistryKey key_;
};

TEST_F(RegistryKeyTest, WhatIsWrittenThroughItIsThereWhenOpenedAgain) {
  const DWORD value = 0x1234;
  ASSERT_EQ(RegSetValueExW(key_.Get(), L"Number", 0, REG_DWORD,
                           reinterpret_cast<const BYTE*>(&value), sizeof(value)),
            ERROR_SUCCESS);
  const RegistryKey again(OpenAgain());
  DWORD read = 0;
  DWORD size = sizeof(read);
  EXPECT_EQ(RegQueryValueExW(again.Get(), L"Number", nullptr, nullptr,
                             reinterpret_cast<BYTE*>(&read), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(read, value);
}

TEST_F(RegistryKeyTest, ClosesTheKeyWhenItGoes) {
  HKEY raw = nullptr;
  {
    const RegistryKey again(OpenAgain());
    raw = again.Get();
    EXPECT_TRUE(IsOpen(raw));
  }
  EXPECT_FALSE(IsOpen(raw));
}

TEST_F(RegistryKeyTest, PutAndResetCloseTheKeyHeldBefore) {
  RegistryKey key(OpenAgain());
  const HKEY first = key.Get();
  // Looked at before the next key is opened: that one may get the same number.
  HKEY* slot = key.Put();
  EXPECT_FALSE(IsOpen(first));
  // The slot points into key itself, so the handle opened here belongs to it without any
  // assignment.
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, path_.c_str(), 0, KEY_READ, slot), ERROR_SUCCESS);
  const HKEY second = key.Get();
  EXPECT_TRUE(IsOpen(second));
  key.Reset();
  EXPECT_FALSE(IsOpen(second));
  EXPECT_FALSE(key);
}

TEST_F(RegistryKeyTest, ReleaseAndMovingHandOwnershipOver) {
  RegistryKey key(OpenAgain());
  const HKEY raw = key.Get();
  {
    RegistryKey moved(std::move(key));
    EXPECT_FALSE(key);
    EXPECT_EQ(moved.Get(), raw);
    // moved is destroyed at the end of this block, so a handle it still held would be closed
    // before the check after it.
    const HKEY released = moved.Release();
    EXPECT_EQ(released, raw);
  }
  EXPECT_TRUE(IsOpen(raw)) << "a released key is the caller's to close";
  RegCloseKey(raw);
}

}  // namespace
