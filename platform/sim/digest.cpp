// SHA-256 by nettle on the host.

#include "platform/files/digest.h"

#include <nettle/sha2.h>

#include <array>
#include <cstdint>

namespace platform::fs {

namespace {
constexpr char kDigits[] = "0123456789abcdef";
// nettle takes lengths as size_t; feed it in pieces anyway so no length ever needs narrowing.
constexpr std::size_t kPiece = 1u << 20;
}  // namespace

Error Sha256Hex(std::string_view bytes, std::string& hex) {
  sha256_ctx context;
  sha256_init(&context);
  for (std::size_t at = 0; at < bytes.size(); at += kPiece) {
    const std::string_view piece = bytes.substr(at, kPiece);
    sha256_update(&context, piece.size(), reinterpret_cast<const std::uint8_t*>(piece.data()));
  }
  std::array<std::uint8_t, SHA256_DIGEST_SIZE> digest{};
  sha256_digest(&context, digest.size(), digest.data());
  hex.clear();
  for (const std::uint8_t byte : digest) {
    hex.push_back(kDigits[byte >> 4]);
    hex.push_back(kDigits[byte & 0x0F]);
  }
  return error::kSuccess;
}

}  // namespace platform::fs
