#pragma once
// The one result of a platform service that can fail (files, settings files, LZ expansion) and of
// the setup program's utilities: the platform's 32-bit error code, 0 for success. It is never
// thrown; a caller must look at it (or say that it does not care, with a cast to void).

#include <cstdint>
#include <iosfwd>

namespace platform {

class [[nodiscard]] Error {
 public:
  constexpr Error() = default;
  constexpr explicit Error(std::uint32_t code) : code_(code) {}

  constexpr bool Ok() const { return code_ == 0; }
  constexpr bool Failed() const { return code_ != 0; }
  // The platform's code, as its last-error query would give it.
  constexpr std::uint32_t Code() const { return code_; }

  friend constexpr bool operator==(Error, Error) = default;

 private:
  std::uint32_t code_ = 0;
};

// "0" or the code in decimal with its name where the program knows one ("2 (file not found)").
std::ostream& operator<<(std::ostream& out, Error error);

// The platform's codes that the programs give or look for.
namespace error {
inline constexpr Error kSuccess{};
inline constexpr Error kFileNotFound{2};
inline constexpr Error kPathNotFound{3};
inline constexpr Error kAccessDenied{5};
inline constexpr Error kNotEnoughMemory{8};
inline constexpr Error kInvalidData{13};
inline constexpr Error kInvalidParameter{87};
inline constexpr Error kNoMoreFiles{18};
inline constexpr Error kSharingViolation{32};
inline constexpr Error kLockViolation{33};
inline constexpr Error kFileExists{80};
inline constexpr Error kDiskFull{112};
inline constexpr Error kInvalidName{123};
inline constexpr Error kDirectoryNotEmpty{145};
inline constexpr Error kAlreadyExists{183};
inline constexpr Error kFileTooLarge{223};
inline constexpr Error kFilenameTooLong{206};
inline constexpr Error kDirectoryNameInvalid{267};
// A registry key that is marked for deletion (the platform's ERROR_KEY_DELETED).
inline constexpr Error kKeyDeleted{1018};
// A component the platform cannot make (a class that is not registered, REGDB_E_CLASSNOTREG).
inline constexpr Error kClassNotRegistered{0x80040154u};
// A character that the target code page cannot hold (the platform's
// ERROR_NO_UNICODE_TRANSLATION).
inline constexpr Error kNoUnicodeTranslation{1113};
}  // namespace error

}  // namespace platform
