// SHA-256 by nettle on the host. Files are found as the other file services find them: Windows
// paths ("C:\...", "\...") on the simulated drives, other paths the host's own.

#include "platform/files/digest.h"

#include <fcntl.h>
#include <nettle/sha2.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <new>

#include "platform/sim/drives.h"
#include "platform/sim/file_faults.h"

namespace platform::fs {

namespace {

constexpr char kDigits[] = "0123456789abcdef";

void AppendHex(sha256_ctx& context, std::string& hex) {
  std::array<std::uint8_t, SHA256_DIGEST_SIZE> digest{};
  sha256_digest(&context, digest.size(), digest.data());
  for (const std::uint8_t byte : digest) {
    hex.push_back(kDigits[byte >> 4]);
    hex.push_back(kDigits[byte & 0x0F]);
  }
}

// The host path of `path`, or the platform's code when it names no file or another program holds
// it open.
Error HostPath(const std::string& path, std::string& host) {
  if (!sim::IsWindowsPath(path)) {
    host = path;
    return error::kSuccess;
  }
  sim::ResolvedPath resolved;
  const Error result = sim::ResolvePath(path, resolved);
  if (result.Failed()) return result;
  if (sim::IsHeldOpen(resolved.windows)) return error::kSharingViolation;
  host = resolved.host;
  return error::kSuccess;
}

// A descriptor that closes itself.
class HostFile {
 public:
  explicit HostFile(const std::string& host) : descriptor_(::open(host.c_str(), O_RDONLY)) {}
  ~HostFile() {
    if (descriptor_ >= 0) ::close(descriptor_);
  }
  HostFile(const HostFile&) = delete;
  HostFile& operator=(const HostFile&) = delete;
  int Get() const { return descriptor_; }

 private:
  int descriptor_;
};

}  // namespace

Error Sha256Hex(std::string_view bytes, std::string& hex) {
  sha256_ctx context;
  sha256_init(&context);
  // nettle takes lengths as size_t; the same pieces as for files, so no length needs narrowing.
  for (std::size_t at = 0; at < bytes.size(); at += kDigestPiece) {
    const std::string_view piece = bytes.substr(at, kDigestPiece);
    sha256_update(&context, piece.size(), reinterpret_cast<const std::uint8_t*>(piece.data()));
  }
  hex.clear();
  AppendHex(context, hex);
  return error::kSuccess;
}

Error FileSha256Hex(const std::string& path, std::string& hex) {
  hex.clear();
  std::string host;
  if (const Error resolved = HostPath(path, host); resolved.Failed()) return resolved;
  errno = 0;
  const HostFile file(host);
  if (file.Get() < 0) return sim::OpenFailure(errno, host);
  // The host opens a folder for reading; the platform refuses to open one as a file.
  struct stat status {};
  if (::fstat(file.Get(), &status) != 0 || S_ISDIR(status.st_mode)) return error::kAccessDenied;
  const std::unique_ptr<std::uint8_t[]> buffer(new (std::nothrow) std::uint8_t[kDigestPiece]);
  if (!buffer) return error::kNotEnoughMemory;
  sha256_ctx context;
  sha256_init(&context);
  for (;;) {
    const ssize_t got = ::read(file.Get(), buffer.get(), kDigestPiece);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return error::kAccessDenied;
    if (got == 0) break;  // the end of the file
    sha256_update(&context, static_cast<std::size_t>(got), buffer.get());
  }
  AppendHex(context, hex);
  return error::kSuccess;
}

}  // namespace platform::fs
