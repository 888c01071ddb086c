// System-exclusive output: the message is copied into two global memory blocks (the platform's
// MIDI header and the data, preceded by the data block's own handle), handed to the device, and
// both blocks are released when the device reports the message done.

#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "keyboard/midipipe/midpipe1.h"
#include "platform/midi/global_memory.h"
#include "platform/midi/midi_out.h"

namespace midipipe {

using platform::GlobalHandle;
using platform::MidiHeader;
using platform::MidiOutHandle;

namespace {

// Zero-filling matters because BuildSysExHeader sets only three fields, and the platform expects
// the header's flags to be zero before it is prepared. A moveable block has no fixed address until
// it is locked.
constexpr std::uint32_t kSharedBlockFlags =
    platform::kGmemShare | platform::kGmemZeroInit | platform::kGmemMoveable;  // 0x2042
constexpr std::uint32_t kHeaderSize = sizeof(MidiHeader);

struct SharedBlock {
  GlobalHandle handle = 0;
  void* address = nullptr;
};

// The device is stored with the header because a completion report brings only the header, and the
// sending drain may have switched devices since.
struct PendingSysEx {
  MidiHeader* header;
  MidiOutHandle device;
};

// Messages handed to a device and not yet reported done. Only these are released on a
// completion report, so a stray or repeated report cannot free foreign memory.
std::vector<PendingSysEx>& Pending() {
  static std::vector<PendingSysEx> pending;
  return pending;
}

// Returns the block locked, or throws. If locking fails the fresh handle is freed first, so
// nothing is left behind.
SharedBlock AllocSharedBlock(std::size_t size) {
  auto& memory = platform::GlobalMemory();
  SharedBlock block;
  block.handle = memory.Alloc(kSharedBlockFlags, size);
  if (block.handle == 0) throw EgMpError("allocGMem error.");
  block.address = memory.Lock(block.handle);
  if (block.address == nullptr) {
    memory.Free(block.handle);
    throw EgMpError("allocGMem error.");
  }
  return block;
}

void FreeSharedBlock(GlobalHandle handle) {
  // Zero is accepted for a block that was never allocated. The unlock pairs with the lock taken in
  // AllocSharedBlock.
  if (handle == 0) return;
  platform::GlobalMemory().Unlock(handle);
  platform::GlobalMemory().Free(handle);
}

void FreeSysExHeader(MidiHeader* header) {
  if (header == nullptr) return;
  GlobalHandle dataHandle = 0;
  // The data block's handle sits directly in front of the bytes that header->data points to, so
  // this works only on headers from BuildSysExHeader.
  std::memcpy(&dataHandle, header->data - sizeof(GlobalHandle), sizeof(GlobalHandle));
  // Copied out first, because the header lies inside the very block that this handle frees.
  const GlobalHandle headerHandle = header->user;
  FreeSharedBlock(dataHandle);
  FreeSharedBlock(headerHandle);
}

MidiHeader* BuildSysExHeader(platform::TStream* stream) {
  // ReceiveLongMsg turns the null result into an exception.
  if (stream == nullptr) return nullptr;
  // The whole content is sent, whatever the stream's position; a memory stream is read in place.
  std::unique_ptr<platform::TMemoryStream> copy;
  auto* source = dynamic_cast<platform::TMemoryStream*>(stream);
  if (source == nullptr) {
    copy = std::make_unique<platform::TMemoryStream>();
    copy->LoadFrom(*stream);
    source = copy.get();
  }
  const std::int64_t length = source->Size();
  // Content plus the stored handle must fit in 32 bits. With an 8-byte handle the longest accepted
  // content is 4294967287 bytes; empty content passes.
  if (length < 0 || static_cast<std::uint64_t>(length) >
                        std::numeric_limits<std::uint32_t>::max() - sizeof(GlobalHandle)) {
    throw EgMpError("allocGMem error.");
  }

  const SharedBlock headerBlock = AllocSharedBlock(kHeaderSize);
  if (headerBlock.address == nullptr) throw EgMpError("allocSysExBuf error.");
  SharedBlock dataBlock;
  try {
    dataBlock = AllocSharedBlock(static_cast<std::size_t>(length) + sizeof(GlobalHandle));
  } catch (...) {
    // The header block already exists here and has no other owner yet, so it is freed before the
    // error goes on.
    FreeSharedBlock(headerBlock.handle);
    throw;
  }
  auto* header = static_cast<MidiHeader*>(headerBlock.address);
  header->user = headerBlock.handle;
  auto* data = static_cast<char*>(dataBlock.address);
  // With an 8-byte handle and 6 bytes of content the block is 14 bytes long: the handle at offset
  // 0, the content at offset 8. bufferLength is 6, so the handle is never sent.
  std::memcpy(data, &dataBlock.handle, sizeof(GlobalHandle));
  header->data = data + sizeof(GlobalHandle);
  header->bufferLength = static_cast<std::uint32_t>(length);
  if (length > 0) std::memcpy(header->data, source->Memory(), static_cast<std::size_t>(length));
  return header;
}

}  // namespace

void TgMpdMidiOut::ReceiveLongMsg(TgMidiPipe* /*sender*/, platform::TStream* stream) {
  if (!active_) return;
  MidiHeader* header = BuildSysExHeader(stream);
  const MidiOutHandle device = OutPortHandle(devN_);
  auto& midi = platform::MidiOut();
  // The null test comes first, so PrepareHeader never sees a null header, and FreeSysExHeader
  // accepts one.
  if (header == nullptr || midi.PrepareHeader(device, header, kHeaderSize) != 0) {
    FreeSysExHeader(header);
    throw EgMpError("SysEx PrepareHeader error.");
  }
  // Entered before the hand-over, so that a completion report finds the entry however early it
  // arrives. If LongMsg fails, the entry is taken off again.
  Pending().push_back({header, device});
  if (midi.LongMsg(device, header, kHeaderSize) != 0) {
    Pending().pop_back();
    // The header is unprepared before its memory is freed. Unlike a refused short message, this
    // failure is also thrown to the sender.
    Check(midi.UnprepareHeader(device, header, kHeaderSize));
    FreeSysExHeader(header);
    throw EgMpError("SysEx Out error.");
  }
}

void TgMpdMidiOut::SysExDone(MidiHeader* header) {
  auto& pending = Pending();
  for (auto it = pending.begin(); it != pending.end(); ++it) {
    // Only the pointer's value is compared; a header not in the list is never read, and the call
    // ends without effect.
    if (it->header != header) continue;
    // Copied before erase, which invalidates the iterator. With the entry gone first, a second
    // report for the same header finds nothing.
    const MidiOutHandle device = it->device;
    pending.erase(it);
    Check(platform::MidiOut().UnprepareHeader(device, header, kHeaderSize));
    FreeSysExHeader(header);
    return;
  }
}

void TgMpdMidiOut::ReleaseReturnedSysEx(MidiOutHandle device) {
  auto& pending = Pending();
  // After an erase the next entry slides into position i, so i advances only past entries kept.
  // For devices 1, 2, 1 and a release of 1, the first goes, 2 is skipped, and the last goes at
  // index 1.
  for (std::size_t i = 0; i < pending.size();) {
    if (pending[i].device != device) {
      ++i;
      continue;
    }
    MidiHeader* header = pending[i].header;
    pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
    Check(platform::MidiOut().UnprepareHeader(device, header, kHeaderSize));
    FreeSysExHeader(header);
  }
}

std::size_t TgMpdMidiOut::PendingSysExCount() { return Pending().size(); }

}  // namespace midipipe
