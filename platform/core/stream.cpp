/*
 * Implements stream sizing by seeking, and a memory stream whose reads and writes share one
 * position.
 */
#include "platform/core/stream.h"

#include <algorithm>
#include <cstring>

namespace platform {

std::int64_t TStream::Size() {
  const std::int64_t here = Position();
  const std::int64_t end = Seek(0, TSeekOrigin::soEnd);
  // Measuring moves the position to the end, so it is put back for the caller.
  SetPosition(here);
  return end;
}

std::size_t TMemoryStream::Read(void* buffer, std::size_t count) {
  if (position_ >= bytes_.size()) return 0;
  const std::size_t n = std::min(count, bytes_.size() - position_);
  std::memcpy(buffer, bytes_.data() + position_, n);
  position_ += n;
  return n;
}

std::size_t TMemoryStream::Write(const void* buffer, std::size_t count) {
  if (count == 0) return 0;
  // Writing after a seek past the end fills the gap with zeros: 2 bytes at position 10 of a 4-byte
  // stream make 12.
  if (position_ + count > bytes_.size()) bytes_.resize(position_ + count);
  std::memcpy(bytes_.data() + position_, buffer, count);
  position_ += count;
  return count;
}

std::int64_t TMemoryStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  std::int64_t base = 0;
  if (origin == TSeekOrigin::soCurrent) base = static_cast<std::int64_t>(position_);
  if (origin == TSeekOrigin::soEnd) base = static_cast<std::int64_t>(bytes_.size());
  // A negative target becomes 0, while one past the end is kept.
  position_ = static_cast<std::size_t>(std::max<std::int64_t>(0, base + offset));
  return static_cast<std::int64_t>(position_);
}

void TMemoryStream::LoadFrom(TStream& source) {
  const std::int64_t size = source.Size();
  bytes_.assign(static_cast<std::size_t>(std::max<std::int64_t>(0, size)), 0);
  source.SetPosition(0);
  const std::size_t got = bytes_.empty() ? 0 : source.Read(bytes_.data(), bytes_.size());
  // A short read must not leave zero padding at the end.
  bytes_.resize(got);
  position_ = 0;
}

}  // namespace platform
