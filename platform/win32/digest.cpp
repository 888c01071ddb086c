// SHA-256 by the platform's hashing provider (CNG), or on the processor's SHA extensions where
// it has them (see sha256_extensions.h).

#include "platform/files/digest.h"

#include <windows.h>
// windows.h first: the provider's header and the status mapping need its types.
#include <bcrypt.h>
#include <winternl.h>

#include <array>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>

#include "platform/win32/sha256_extensions.h"
#include "platform/win32/unique_handle.h"
#include "platform/win32/wide_text.h"

namespace platform::fs {

namespace {

using win32::UniqueFile;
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
// The provider takes lengths as 32-bit numbers: bytes in memory go to it in pieces of this size
// too.
static_assert(kDigestPiece <= 0xFFFFFFFFu);

void AppendHex(const std::array<UCHAR, 32>& digest, std::string& hex) {
  for (const UCHAR byte : digest) {
    hex.push_back(kDigits[byte >> 4]);
    hex.push_back(kDigits[byte & 0x0F]);
  }
}

Error Failure(NTSTATUS status) { return Error(RtlNtStatusToDosError(status)); }

// The provider, opened once for the process: opening it costs more than hashing a small file,
// and an install checks every source.
struct Provider {
  UniqueHandle<AlgorithmTraits> algorithm;
  NTSTATUS status = 0;
};

const Provider& Sha256Provider() {
  static const Provider provider = [] {
    Provider opened;
    BCRYPT_ALG_HANDLE raw = nullptr;
    opened.status = BCryptOpenAlgorithmProvider(&raw, BCRYPT_SHA256_ALGORITHM, nullptr, 0);
    if (BCRYPT_SUCCESS(opened.status)) opened.algorithm.Reset(raw);
    return opened;
  }();
  return provider;
}

// One SHA-256 computation: on the processor's extensions, or a hash object of the process's
// provider.
class Sha256 {
 public:
  Error Open() {
    if (win32::ProcessorHasShaExtensions()) {
      extensions_.emplace();
      return error::kSuccess;
    }
    const Provider& provider = Sha256Provider();
    if (!BCRYPT_SUCCESS(provider.status)) return Failure(provider.status);
    BCRYPT_HASH_HANDLE rawHash = nullptr;
    const NTSTATUS status =
        BCryptCreateHash(provider.algorithm.Get(), &rawHash, nullptr, 0, nullptr, 0, 0);
    if (!BCRYPT_SUCCESS(status)) return Failure(status);
    hash_.Reset(rawHash);
    return error::kSuccess;
  }

  // `size` is at most kDigestPiece.
  Error Add(const void* data, std::size_t size) {
    if (extensions_) {
      extensions_->Add(data, size);
      return error::kSuccess;
    }
    // The provider does not write through the pointer; its declaration lacks the const.
    auto* bytes = static_cast<PUCHAR>(const_cast<void*>(data));
    const NTSTATUS status = BCryptHashData(hash_.Get(), bytes, static_cast<ULONG>(size), 0);
    return BCRYPT_SUCCESS(status) ? error::kSuccess : Failure(status);
  }

  Error Finish(std::string& hex) {
    if (extensions_) {
      AppendHex(extensions_->Finish(), hex);
      return error::kSuccess;
    }
    std::array<UCHAR, 32> digest{};
    const NTSTATUS status =
        BCryptFinishHash(hash_.Get(), digest.data(), static_cast<ULONG>(digest.size()), 0);
    if (!BCRYPT_SUCCESS(status)) return Failure(status);
    AppendHex(digest, hex);
    return error::kSuccess;
  }

 private:
  std::optional<win32::Sha256Extensions> extensions_;
  UniqueHandle<HashTraits> hash_;
};

Error LastError() { return Error(static_cast<std::uint32_t>(GetLastError())); }

}  // namespace

Error Sha256Hex(std::string_view bytes, std::string& hex) {
  hex.clear();
  Sha256 sha;
  if (const Error opened = sha.Open(); opened.Failed()) return opened;
  for (std::size_t at = 0; at < bytes.size(); at += kDigestPiece) {
    const std::string_view piece = bytes.substr(at, kDigestPiece);
    if (const Error added = sha.Add(piece.data(), piece.size()); added.Failed()) return added;
  }
  return sha.Finish(hex);
}

Error FileSha256Hex(const std::string& path, std::string& hex) {
  hex.clear();
  // Sharing reading only: a file that someone is writing is refused rather than hashed half
  // old, half new.
  const UniqueFile file(CreateFileW(win32::Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file) return LastError();
  Sha256 sha;
  if (const Error opened = sha.Open(); opened.Failed()) return opened;
  // Read in pieces the heap serves from its own blocks: a piece of a megabyte would be memory of
  // its own, asked from the system and given back for every file, which costs more than a small
  // file's whole check.
  constexpr std::size_t kReadPiece = 64 * 1024;
  static_assert(kReadPiece <= kDigestPiece);
  const std::unique_ptr<char[]> buffer(new (std::nothrow) char[kReadPiece]);
  if (!buffer) return error::kNotEnoughMemory;
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(file.Get(), buffer.get(), static_cast<DWORD>(kReadPiece), &got, nullptr)) {
      return LastError();
    }
    if (got == 0) break;  // the end of the file
    if (const Error added = sha.Add(buffer.get(), got); added.Failed()) return added;
  }
  return sha.Finish(hex);
}

}  // namespace platform::fs
