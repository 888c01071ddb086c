// The registry through the platform's wide-character registry calls. Their results are the
// platform's error codes already and are passed on as they are.

#include "platform/system/registry.h"

#include <windows.h>

#include <array>
#include <string_view>

#include "platform/win32/registry_key.h"
#include "platform/win32/wide_text.h"

namespace platform::registry {

struct Key::State {
  win32::RegistryKey key;
};

namespace {

// What the key's own operations need: reading, writing and deleting values and counting what
// the key holds. Nothing more is asked for (KEY_ALL_ACCESS would add the rights to change the
// key's security and owner, which a key below HKEY_LOCAL_MACHINE may refuse where writing a value
// is allowed).
constexpr REGSAM kKeyAccess = KEY_READ | KEY_SET_VALUE;

HKEY RootKey(Root root) {
  switch (root) {
    case Root::kClassesRoot:
      return HKEY_CLASSES_ROOT;
    case Root::kCurrentUser:
      return HKEY_CURRENT_USER;
    case Root::kLocalMachine:
      return HKEY_LOCAL_MACHINE;
    case Root::kUsers:
      return HKEY_USERS;
  }
  return HKEY_CURRENT_USER;
}

Error FromStatus(LSTATUS status) { return Error(static_cast<std::uint32_t>(status)); }

bool HasNul(std::string_view text) { return text.find('\0') != std::string_view::npos; }

// A path as the simulated registry takes it: not empty, no backslash at either end, none doubled.
// A null character is refused as well: the platform's call would end the path there, and a path
// that ends before its first character names the root itself.
bool IsValidPath(std::string_view path) {
  return !path.empty() && path.front() != '\\' && path.back() != '\\' &&
         path.find("\\\\") == std::string_view::npos && !HasNul(path);
}

Error SetValue(const Key::State* state, const std::string& name, DWORD type, const BYTE* data,
               DWORD size) {
  if (state == nullptr || HasNul(name)) return error::kInvalidParameter;
  return FromStatus(
      RegSetValueExW(state->key.Get(), win32::Wide(name).c_str(), 0, type, data, size));
}

Error SetText(const Key::State* state, const std::string& name, DWORD type,
              const std::string& value) {
  // A registry string ends at its first null character; one inside would lose the rest.
  if (HasNul(value)) return error::kInvalidParameter;
  const std::wstring wide = win32::Wide(value);
  // The terminating null is part of the data.
  const DWORD size = static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t));
  return SetValue(state, name, type, reinterpret_cast<const BYTE*>(wide.c_str()), size);
}

}  // namespace

Key::Key() = default;
Key::~Key() = default;
Key::Key(Key&& other) noexcept = default;
Key& Key::operator=(Key&& other) noexcept = default;

Error Key::Create(Root root, const std::string& path, Key& key) {
  if (!IsValidPath(path)) return error::kInvalidParameter;
  win32::RegistryKey made;
  const LSTATUS status =
      RegCreateKeyExW(RootKey(root), win32::Wide(path).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                      kKeyAccess, nullptr, made.Put(), nullptr);
  if (status != ERROR_SUCCESS) return FromStatus(status);
  key.state_ = std::make_unique<State>(State{std::move(made)});
  return error::kSuccess;
}

Error Key::Open(Root root, const std::string& path, Key& key) {
  if (!IsValidPath(path)) return error::kInvalidParameter;
  win32::RegistryKey opened;
  const LSTATUS status =
      RegOpenKeyExW(RootKey(root), win32::Wide(path).c_str(), 0, kKeyAccess, opened.Put());
  if (status != ERROR_SUCCESS) return FromStatus(status);
  key.state_ = std::make_unique<State>(State{std::move(opened)});
  return error::kSuccess;
}

Error Key::SetString(const std::string& name, const std::string& value) {
  return SetText(state_.get(), name, REG_SZ, value);
}

Error Key::SetExpandString(const std::string& name, const std::string& value) {
  return SetText(state_.get(), name, REG_EXPAND_SZ, value);
}

Error Key::SetDword(const std::string& name, std::uint32_t value) {
  const DWORD data = value;
  return SetValue(state_.get(), name, REG_DWORD, reinterpret_cast<const BYTE*>(&data),
                  sizeof(data));
}

std::optional<std::string> Key::ReadString(const std::string& name) const {
  if (state_ == nullptr || HasNul(name)) return std::nullopt;
  const std::wstring wideName = win32::Wide(name);
  std::wstring data;
  DWORD type = REG_NONE;
  DWORD size = 0;
  LSTATUS status =
      RegQueryValueExW(state_->key.Get(), wideName.c_str(), nullptr, &type, nullptr, &size);
  // The value may grow between asking for its size and reading it; then it is asked again.
  while (status == ERROR_SUCCESS || status == ERROR_MORE_DATA) {
    if (type != REG_SZ && type != REG_EXPAND_SZ) return std::nullopt;
    // Rounded up to whole characters, with room for a terminator the stored data may lack.
    data.assign(size / sizeof(wchar_t) + 2, L'\0');
    size = static_cast<DWORD>(data.size() * sizeof(wchar_t));
    status = RegQueryValueExW(state_->key.Get(), wideName.c_str(), nullptr, &type,
                              reinterpret_cast<BYTE*>(data.data()), &size);
    if (status == ERROR_SUCCESS) {
      if (type != REG_SZ && type != REG_EXPAND_SZ) return std::nullopt;
      data.resize(size / sizeof(wchar_t));
      // The string is what comes before its first null, as every reader of the value sees it.
      if (const std::size_t end = data.find(L'\0'); end != std::wstring::npos) data.resize(end);
      return win32::Narrow(data);
    }
  }
  return std::nullopt;
}

Error Key::DeleteValue(const std::string& name) {
  if (state_ == nullptr || HasNul(name)) return error::kInvalidParameter;
  return FromStatus(RegDeleteValueW(state_->key.Get(), win32::Wide(name).c_str()));
}

bool Key::IsEmpty() const {
  if (state_ == nullptr) return true;
  DWORD subKeys = 0;
  DWORD values = 0;
  const LSTATUS status =
      RegQueryInfoKeyW(state_->key.Get(), nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr,
                       &values, nullptr, nullptr, nullptr, nullptr);
  // A key deleted under the open handle holds nothing any more. Any other failure says nothing
  // about the contents, and "empty" would invite the caller to delete what it could not see.
  if (status == ERROR_KEY_DELETED) return true;
  return status == ERROR_SUCCESS && subKeys == 0 && values == 0;
}

Error Key::SubkeyNames(std::vector<std::string>& names) const {
  names.clear();
  if (state_ == nullptr) return error::kInvalidParameter;
  // A key's name holds at most 255 characters.
  std::array<wchar_t, 256> name{};
  for (DWORD index = 0;; ++index) {
    DWORD length = static_cast<DWORD>(name.size());
    const LSTATUS status = RegEnumKeyExW(state_->key.Get(), index, name.data(), &length, nullptr,
                                         nullptr, nullptr, nullptr);
    if (status == ERROR_NO_MORE_ITEMS) return error::kSuccess;
    if (status != ERROR_SUCCESS) {
      names.clear();  // a part of the list would pass for the whole
      return FromStatus(status);
    }
    names.push_back(win32::Narrow(std::wstring_view(name.data(), length)));
  }
}

bool KeyExists(Root root, const std::string& path) {
  if (!IsValidPath(path)) return false;
  win32::RegistryKey opened;
  const LSTATUS status =
      RegOpenKeyExW(RootKey(root), win32::Wide(path).c_str(), 0, KEY_QUERY_VALUE, opened.Put());
  // A key that refuses to be read is there all the same.
  return status == ERROR_SUCCESS || status == ERROR_ACCESS_DENIED;
}

Error DeleteTree(Root root, const std::string& path) {
  // Checked before the call: with an empty path it empties the root itself.
  if (!IsValidPath(path)) return error::kInvalidParameter;
  return FromStatus(RegDeleteTreeW(RootKey(root), win32::Wide(path).c_str()));
}

}  // namespace platform::registry
