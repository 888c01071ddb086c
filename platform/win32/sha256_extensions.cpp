// SHA-256 rounds on the SHA extensions: two rounds an instruction on the state held as the
// register pairs ABEF and CDGH, four message words a register.

#include "platform/win32/sha256_extensions.h"

#include <cpuid.h>
#include <immintrin.h>

#include <algorithm>
#include <cstring>

namespace platform::win32 {

namespace {

// Computes SHA-256 with the processor's own instructions, so it may run only where
// ProcessorHasShaExtensions returns true. Add hands whole blocks to HashBlocks straight from the
// caller's memory and keeps a remainder of at most 63 bytes in pending_ for the next call. Finish
// pads that remainder, hashes it and writes the state out as the digest. Both work on the same
// state_, which Finish alters and does not reset, so one object gives one digest.
alignas(16) constexpr std::uint32_t kRoundConstants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

constexpr unsigned kLeaf1SsseThree = 1u << 9;       // ECX
constexpr unsigned kLeaf1SseFourOne = 1u << 19;     // ECX
constexpr unsigned kLeaf7ShaExtensions = 1u << 29;  // EBX of sub-leaf 0

// Allows these instructions in the marked function alone; the rest of the file, the processor
// check included, is built without them.
#define SHA_TARGET __attribute__((target("sha,sse4.1,ssse3")))

// Hashes `blocks` blocks of 64 bytes into `state` (A … H).
SHA_TARGET void HashBlocks(std::uint32_t* state, const std::uint8_t* data, std::size_t blocks) {
  // The message is big-endian: each 32-bit word's bytes reversed.
  const __m128i byteSwap = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
  // Register names list the lanes from highest to lowest: A, the first word in memory, sits in the
  // lowest lane of dcba. The loads are unaligned because a uint32_t array promises only 4 bytes of
  // alignment.
  __m128i dcba = _mm_loadu_si128(reinterpret_cast<const __m128i*>(state));
  __m128i hgfe = _mm_loadu_si128(reinterpret_cast<const __m128i*>(state + 4));
  const __m128i cdab = _mm_shuffle_epi32(dcba, 0xB1);
  const __m128i efgh = _mm_shuffle_epi32(hgfe, 0x1B);
  __m128i abef = _mm_alignr_epi8(cdab, efgh, 8);
  __m128i cdgh = _mm_blend_epi16(efgh, cdab, 0xF0);

  for (; blocks > 0; --blocks, data += 64) {
    // Each block's result is added to the state from before it, so that state is kept through the
    // 64 rounds.
    const __m128i abefBefore = abef;
    const __m128i cdghBefore = cdgh;
    __m128i words[4];  // W[4g] … W[4g + 3] of the groups g still needed, group g in slot g % 4
    for (int slot = 0; slot < 4; ++slot) {
      const __m128i raw = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * slot));
      words[slot] = _mm_shuffle_epi8(raw, byteSwap);
    }
#pragma GCC unroll 16
    for (int group = 0; group < 16; ++group) {
      const __m128i constants =
          _mm_load_si128(reinterpret_cast<const __m128i*>(kRoundConstants + 4 * group));
      __m128i sums = _mm_add_epi32(words[group & 3], constants);
      // Two rounds turn the old ABEF into the new CDGH, so only the new ABEF is computed, into the
      // other variable. The names are swapped until the second call swaps them back.
      cdgh = _mm_sha256rnds2_epu32(cdgh, abef, sums);
      // The instruction reads only the two low lanes; this moves the sums for rounds three and
      // four there.
      sums = _mm_shuffle_epi32(sums, 0x0E);
      abef = _mm_sha256rnds2_epu32(abef, cdgh, sums);
      // Group 11 makes the last words, W[60] to W[63]; later groups only use what is there.
      if (group < 12) {
        // W[t] = s1(W[t-2]) + W[t-7] + s0(W[t-15]) + W[t-16] for the group four ahead, which
        // takes this group's slot.
        __m128i next = _mm_sha256msg1_epu32(words[group & 3], words[(group + 1) & 3]);
        // The shift by one word across two registers picks W[t-7] to W[t-4]: for t = 16 that is
        // W[9] to W[12].
        next =
            _mm_add_epi32(next, _mm_alignr_epi8(words[(group + 3) & 3], words[(group + 2) & 3], 4));
        words[group & 3] = _mm_sha256msg2_epu32(next, words[(group + 3) & 3]);
      }
    }
    abef = _mm_add_epi32(abef, abefBefore);
    cdgh = _mm_add_epi32(cdgh, cdghBefore);
  }

  // Undoes the shuffles made before the loop, so that the state goes back to memory in the order A
  // to H.
  const __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
  const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
  dcba = _mm_blend_epi16(feba, dchg, 0xF0);
  hgfe = _mm_alignr_epi8(dchg, feba, 8);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(state), dcba);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(state + 4), hgfe);
}

}  // namespace

// Asks the processor once and keeps the answer. The SSE bits are tested before leaf 7 is read,
// since that call overwrites ecx.
bool ProcessorHasShaExtensions() {
  static const bool present = [] {
    unsigned eax = 0;
    unsigned ebx = 0;
    unsigned ecx = 0;
    unsigned edx = 0;
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0) return false;
    const unsigned sse = kLeaf1SsseThree | kLeaf1SseFourOne;
    if ((ecx & sse) != sse) return false;
    if (__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) == 0) return false;
    return (ebx & kLeaf7ShaExtensions) != 0;
  }();
  return present;
}

// Fills a started block first, then hashes whole blocks, then stores the rest. With 10 bytes
// pending, 150 new ones give 54 to the pending block, 64 to a block of their own and leave 32
// pending.
void Sha256Extensions::Add(const void* data, std::size_t size) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  totalBytes_ += size;
  if (pendingSize_ > 0) {
    const std::size_t taken = std::min(size, pending_.size() - pendingSize_);
    std::memcpy(pending_.data() + pendingSize_, bytes, taken);
    pendingSize_ += taken;
    bytes += taken;
    size -= taken;
    // Still short of a block: going on would reset pendingSize_ and lose the bytes gathered so
    // far.
    if (pendingSize_ < pending_.size()) return;
    HashBlocks(state_.data(), pending_.data(), 1);
    pendingSize_ = 0;
  }
  const std::size_t wholeBlocks = size / 64;
  if (wholeBlocks > 0) HashBlocks(state_.data(), bytes, wholeBlocks);
  pendingSize_ = size % 64;
  std::memcpy(pending_.data(), bytes + 64 * wholeBlocks, pendingSize_);
}

std::array<std::uint8_t, 32> Sha256Extensions::Finish() {
  // The padding: one bit, zeros up to 56 bytes of the last block, the length in bits.
  const std::uint64_t bits = totalBytes_ * 8;
  std::array<std::uint8_t, 128> tail{};
  std::memcpy(tail.data(), pending_.data(), pendingSize_);
  tail[pendingSize_] = 0x80;
  // The 0x80 byte and the 8 length bytes must fit behind the data: 55 pending bytes just fill one
  // block, 56 need a second.
  const std::size_t tailSize = pendingSize_ < 56 ? 64 : 128;
  for (int byte = 0; byte < 8; ++byte) {
    // Written from the last byte backwards, which makes the length big-endian.
    tail[tailSize - 1 - byte] = static_cast<std::uint8_t>(bits >> (8 * byte));
  }
  HashBlocks(state_.data(), tail.data(), tailSize / 64);
  std::array<std::uint8_t, 32> digest{};
  for (std::size_t word = 0; word < state_.size(); ++word) {
    for (int byte = 0; byte < 4; ++byte) {
      digest[4 * word + byte] = static_cast<std::uint8_t>(state_[word] >> (24 - 8 * byte));
    }
  }
  return digest;
}

}  // namespace platform::win32
