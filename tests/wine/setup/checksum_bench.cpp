// Figure (not a test): how fast the platform's FileSha256Hex checks a source, against a plain
// loop that reads the same file in the same pieces with the same calls and hashes nothing, in
// the same run, rounds alternating, with the file in the cache (it is read once before the
// first round). A third line hashes bytes already in memory (Sha256Hex on 64 MiB): the
// provider's own speed, without any reading. Prints the medians in MB/s (10^6 bytes a second)
// and their ratio.
//
// Usage: checksum_bench.exe [MiB=200] [ROUNDS=5]

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/digest.h"
#include "platform/win32/unique_handle.h"
#include "platform/win32/wide_text.h"

namespace {

namespace fs = platform::fs;
using platform::win32::UniqueFile;
using platform::win32::Wide;

double NowSeconds() {
  LARGE_INTEGER frequency;
  LARGE_INTEGER now;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

bool MakeFile(const std::string& path, std::size_t mebibytes) {
  const UniqueFile file(CreateFileW(Wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  std::string piece(fs::kDigestPiece, '\0');
  unsigned seed = 1;
  for (std::size_t n = 0; n < mebibytes; ++n) {
    for (char& c : piece) {
      seed = seed * 1103515245u + 12345u;
      c = static_cast<char>(seed >> 16);
    }
    DWORD written = 0;
    if (!WriteFile(file.Get(), piece.data(), static_cast<DWORD>(piece.size()), &written, nullptr) ||
        written != piece.size()) {
      return false;
    }
  }
  return true;
}

// The reading FileSha256Hex does, without the hashing: the same open, the same pieces.
std::uint64_t ReadLoop(const std::string& path) {
  const UniqueFile file(CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file) return 0;
  const std::unique_ptr<char[]> buffer(new char[fs::kDigestPiece]);
  std::uint64_t total = 0;
  DWORD got = 0;
  while (ReadFile(file.Get(), buffer.get(), static_cast<DWORD>(fs::kDigestPiece), &got, nullptr) &&
         got > 0) {
    total += got;
  }
  return total;
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t mebibytes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::string path = platform::win32::Narrow(temp) + "checksum_bench.bin";
  if (!MakeFile(path, mebibytes)) {
    std::fprintf(stderr, "checksum_bench: cannot write %s\n", path.c_str());
    return 1;
  }
  const double bytes = static_cast<double>(mebibytes) * static_cast<double>(fs::kDigestPiece);
  (void)ReadLoop(path);  // into the cache

  std::vector<double> hashed;
  std::vector<double> read;
  std::string first;
  for (int round = 0; round < rounds; ++round) {
    for (int turn = 0; turn < 2; ++turn) {
      const double start = NowSeconds();
      if ((round + turn) % 2 == 0) {
        std::string hex;
        if (fs::FileSha256Hex(path, hex).Failed() || (!first.empty() && hex != first)) {
          std::fprintf(stderr, "checksum_bench: FileSha256Hex failed or changed its mind\n");
          return 1;
        }
        first = hex;
        hashed.push_back(NowSeconds() - start);
      } else {
        if (ReadLoop(path) != static_cast<std::uint64_t>(bytes)) {
          std::fprintf(stderr, "checksum_bench: the read loop read another size\n");
          return 1;
        }
        read.push_back(NowSeconds() - start);
      }
    }
  }
  DeleteFileW(Wide(path).c_str());

  const std::string memory(std::size_t{64} << 20, 'x');
  std::vector<double> inMemory;
  for (int round = 0; round < rounds; ++round) {
    std::string hex;
    const double start = NowSeconds();
    if (fs::Sha256Hex(memory, hex).Failed()) return 1;
    inMemory.push_back(NowSeconds() - start);
  }

  const double hashRate = bytes / Median(hashed) / 1e6;
  const double readRate = bytes / Median(read) / 1e6;
  const double memoryRate = static_cast<double>(memory.size()) / Median(inMemory) / 1e6;
  std::printf("%zu MiB file, in the cache, median of %d rounds\n", mebibytes, rounds);
  std::printf("FileSha256Hex:            %8.1f MB/s  (%.3f s)\n", hashRate, Median(hashed));
  std::printf("plain read loop:          %8.1f MB/s  (%.3f s)   ratio hash/read %.2f\n", readRate,
              Median(read), hashRate / readRate);
  std::printf("Sha256Hex, 64 MiB in memory: %5.1f MB/s\n", memoryRate);
  std::printf("sha256 %s\n", first.c_str());
  return 0;
}
