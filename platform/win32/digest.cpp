// SHA-256 by the platform's hashing provider (CNG).

#include "platform/files/digest.h"

#include <windows.h>
// windows.h first: the provider's header and the status mapping need its types.
#include <bcrypt.h>
#include <winternl.h>

#include <array>
#include <cstdint>

#include "platform/win32/unique_handle.h"

namespace platform::fs {

namespace {

using win32::UniqueHandle;

struct AlgorithmTraits {
  using Handle = BCRYPT_ALG_HANDLE;
  static Handle None() noexcept { return nullptr; }
  static bool Valid(Handle handle) noexcept { return handle != nullptr; }
  static void Close(Handle handle) noexcept { BCryptCloseAlgorithmProvider(handle, 0); }
};

struct HashTraits {
  using Handle = BCRYPT_HASH_HANDLE;
  static Handle None() noexcept { return nullptr; }
  static bool Valid(Handle handle) noexcept { return handle != nullptr; }
  static void Close(Handle handle) noexcept { BCryptDestroyHash(handle); }
};

constexpr char kDigits[] = "0123456789abcdef";
// The provider takes lengths as 32-bit numbers.
constexpr std::size_t kPiece = 1u << 20;

Error Failure(NTSTATUS status) { return Error(RtlNtStatusToDosError(status)); }

}  // namespace

Error Sha256Hex(std::string_view bytes, std::string& hex) {
  hex.clear();
  BCRYPT_ALG_HANDLE rawAlgorithm = nullptr;
  NTSTATUS status = BCryptOpenAlgorithmProvider(&rawAlgorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0);
  if (!BCRYPT_SUCCESS(status)) return Failure(status);
  const UniqueHandle<AlgorithmTraits> algorithm(rawAlgorithm);

  BCRYPT_HASH_HANDLE rawHash = nullptr;
  status = BCryptCreateHash(algorithm.Get(), &rawHash, nullptr, 0, nullptr, 0, 0);
  if (!BCRYPT_SUCCESS(status)) return Failure(status);
  const UniqueHandle<HashTraits> hash(rawHash);

  for (std::size_t at = 0; at < bytes.size(); at += kPiece) {
    const std::string_view piece = bytes.substr(at, kPiece);
    // The provider does not write through the pointer; its declaration lacks the const.
    auto* data = reinterpret_cast<PUCHAR>(const_cast<char*>(piece.data()));
    status = BCryptHashData(hash.Get(), data, static_cast<ULONG>(piece.size()), 0);
    if (!BCRYPT_SUCCESS(status)) return Failure(status);
  }
  std::array<UCHAR, 32> digest{};
  status = BCryptFinishHash(hash.Get(), digest.data(), static_cast<ULONG>(digest.size()), 0);
  if (!BCRYPT_SUCCESS(status)) return Failure(status);
  for (const UCHAR byte : digest) {
    hex.push_back(kDigits[byte >> 4]);
    hex.push_back(kDigits[byte & 0x0F]);
  }
  return error::kSuccess;
}

}  // namespace platform::fs
