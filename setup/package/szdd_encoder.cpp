#include "setup/package/szdd_encoder.h"

#include <algorithm>
#include <cstddef>
#include <new>
#include <vector>

namespace setup {

namespace {

constexpr char kMagic[8] = {'S', 'Z', 'D', 'D', '\x88', '\xF0', '\x27', '\x33'};
constexpr std::size_t kHeaderSize = 14;
// Positions in the data are 64-bit everywhere, also in the 32-bit build: the spaces before the
// data lie at negative positions, and "no position" must stay out of reach of every one.
constexpr std::int64_t kWindow = 4096;
constexpr std::int64_t kStart = kWindow - 16;  // where the expander writes the first byte
constexpr std::int64_t kMinMatch = 3;
constexpr std::int64_t kMaxMatch = 18;
// A reference reaches back no further than this, so that the window positions it reads never
// wrap round onto those it writes. Compressors that keep their look-ahead in the ring never
// reach further (mscompress reaches 4079 bytes back): no expander is asked for more.
constexpr std::int64_t kMaxDistance = kWindow - kMaxMatch;
// Positions before the data are spaces; one more than kMaxMatch before the start would give
// nothing that kMaxMatch before it does not.
constexpr std::int64_t kFirstPosition = -kMaxMatch;
constexpr int kHashBits = 15;
// Candidates tried per position: enough to find the longest match in all but pathological data,
// where it bounds the time.
constexpr int kMaxChain = 1024;
constexpr std::int32_t kNone = INT32_MIN;

struct Match {
  std::int64_t length = 0;
  std::int64_t from = 0;  // position of the earlier string, negative in the spaces before
};

// Hash chains over the last kMaxDistance positions, the spaces before the data included. A
// position's link lives in prev_ until the position kWindow later replaces it, by which time it
// is out of reach.
class MatchFinder {
 public:
  explicit MatchFinder(std::string_view data)
      : data_(data), size_(static_cast<std::int64_t>(data.size())) {
    head_.assign(std::size_t{1} << kHashBits, kNone);
    prev_.assign(kWindow, kNone);
    for (std::int64_t pos = kFirstPosition; pos < 0; ++pos) Insert(pos);
  }

  void Insert(std::int64_t pos) {
    if (pos + kMinMatch > size_) return;  // no string of three bytes starts there
    std::int32_t& head = head_[Hash(pos)];
    prev_[pos & (kWindow - 1)] = head;
    head = static_cast<std::int32_t>(pos);
  }

  // Inserts `pos` and gives the longest earlier string that equals the data at `pos`; the
  // nearest of equally long ones.
  Match InsertAndFind(std::int64_t pos) {
    Match best;
    const std::int64_t limit = std::min(kMaxMatch, size_ - pos);
    if (limit < kMinMatch) return best;
    std::int32_t& head = head_[Hash(pos)];
    std::int64_t candidate = head;
    prev_[pos & (kWindow - 1)] = head;
    head = static_cast<std::int32_t>(pos);
    for (int chain = kMaxChain; chain > 0 && pos - candidate <= kMaxDistance; --chain) {
      // A candidate can only beat the best one if it also matches where the best one stops.
      if (best.length == 0 || At(candidate + best.length) == Byte(pos + best.length)) {
        const std::int64_t length = Length(candidate, pos, limit);
        if (length > best.length && length >= kMinMatch) {
          best = {length, candidate};
          if (length == limit) break;
        }
      }
      candidate = prev_[candidate & (kWindow - 1)];
    }
    return best;
  }

 private:
  unsigned char Byte(std::int64_t pos) const {
    return static_cast<unsigned char>(data_[static_cast<std::size_t>(pos)]);
  }
  unsigned char At(std::int64_t pos) const { return pos < 0 ? ' ' : Byte(pos); }

  std::size_t Hash(std::int64_t pos) const {
    const std::uint32_t key = At(pos) | At(pos + 1) << 8 | At(pos + 2) << 16;
    return (key * 2654435761u) >> (32 - kHashBits);
  }

  // How many bytes from `candidate` on equal those from `pos`, up to `limit`. The earlier string
  // may run into the one at `pos`: the expander copies byte by byte, so the data itself is what
  // it reads there.
  std::int64_t Length(std::int64_t candidate, std::int64_t pos, std::int64_t limit) const {
    std::int64_t k = 0;
    for (; k < limit && candidate + k < 0; ++k) {
      if (Byte(pos + k) != ' ') return k;
    }
    if (k == limit) return k;
    const char* earlier = data_.data() + (candidate + k);
    const char* here = data_.data() + (pos + k);
    while (k < limit && *earlier == *here) {
      ++earlier;
      ++here;
      ++k;
    }
    return k;
  }

  std::string_view data_;
  std::int64_t size_;
  std::vector<std::int32_t> head_;
  std::vector<std::int32_t> prev_;
};

// Items in groups of eight behind their flag byte, into a buffer sized for the worst case.
class ItemWriter {
 public:
  explicit ItemWriter(char* out) : out_(out) {}

  void Literal(char c) {
    NextItem();
    *flags_ = static_cast<char>(*flags_ | (1 << bit_++));
    *out_++ = c;
  }

  void Reference(std::int64_t from, std::int64_t length) {
    NextItem();
    ++bit_;
    const std::int64_t ring = (kStart + from) & (kWindow - 1);
    *out_++ = static_cast<char>(ring & 0xFF);
    *out_++ = static_cast<char>(((ring >> 4) & 0xF0) | (length - kMinMatch));
  }

  char* End() const { return out_; }

 private:
  void NextItem() {
    if (bit_ < 8) return;
    flags_ = out_++;
    *flags_ = 0;
    bit_ = 0;
  }

  char* out_;
  char* flags_ = nullptr;
  int bit_ = 8;
};

void WriteHeader(char* out, char missingChar, std::uint32_t length) {
  std::copy(std::begin(kMagic), std::end(kMagic), out);
  out[8] = 'A';
  out[9] = missingChar;
  for (int i = 0; i < 4; ++i) out[10 + i] = static_cast<char>((length >> (8 * i)) & 0xFF);
}

// LZSS with one step of look-ahead: a match found at one byte is kept back while the next byte
// is searched, and given up for a literal when the next byte starts a longer one.
char* Encode(std::string_view data, char* out) {
  const auto size = static_cast<std::int64_t>(data.size());
  MatchFinder finder(data);
  ItemWriter writer(out);
  Match held;  // the match at pos - 1, while `holding`
  bool holding = false;
  std::int64_t pos = 0;
  while (pos < size) {
    Match here;
    if (holding && held.length == kMaxMatch) {
      finder.Insert(pos);  // nothing can be longer
    } else {
      here = finder.InsertAndFind(pos);
    }
    if (holding && held.length >= kMinMatch && here.length <= held.length) {
      writer.Reference(held.from, held.length);
      const std::int64_t end = pos - 1 + held.length;
      for (++pos; pos < end; ++pos) finder.Insert(pos);
      holding = false;
      continue;
    }
    if (holding) writer.Literal(data[static_cast<std::size_t>(pos - 1)]);
    held = here;
    holding = true;
    ++pos;
  }
  // A match held at the last byte would have to be one byte long: the last byte is a literal.
  if (holding) writer.Literal(data.back());
  return writer.End();
}

}  // namespace

platform::Error CompressSzdd(std::string_view data, char missingChar, std::string& out) {
  out.clear();
  if (data.size() > kSzddMaxLength) return platform::error::kFileTooLarge;
  try {
    // Nine bits a byte at worst: every item a literal behind its share of a flag byte.
    out.resize(kHeaderSize + data.size() + (data.size() + 7) / 8);
    WriteHeader(out.data(), missingChar, static_cast<std::uint32_t>(data.size()));
    const char* end = Encode(data, out.data() + kHeaderSize);
    out.resize(static_cast<std::size_t>(end - out.data()));
  } catch (const std::bad_alloc&) {
    out = std::string();
    return platform::error::kNotEnoughMemory;
  }
  return platform::error::kSuccess;
}

}  // namespace setup
