// The note path (note creator → drain → device) must not touch the heap: it runs inside mouse
// handlers and the playback wait.

#include <cstdlib>
#include <new>

#include "keyboard/performance/key_map.h"
#include "keyboard/performance/note_player.h"
#include "tests/native/keyboard/midipipe/pipe_fixture.h"

namespace {
std::size_t allocations = 0;
}  // namespace

void* operator new(std::size_t size) {
  ++allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using testing_support::PipeTest;

TEST_F(PipeTest, ThousandNotesAllocateNothing) {
  auto* note = Make<midipipe::TgMpCreateNote>("gMpCreateNote1");
  auto* out = Make<midipipe::TgMpdMidiOut>("gMpdMidiOut1");
  note->SetReceiver(out);
  out->SetActive(true);
  sim.midi.events.reserve(sim.midi.events.size() + 4000);

  const std::size_t before = allocations;
  for (int i = 0; i < 1000; ++i) {
    note->NoteOff();
    note->SetNN(static_cast<std::uint8_t>(48 + i % 60));
    note->NoteOn();
  }
  const std::size_t during = allocations - before;

  EXPECT_EQ(during, 0u);
  EXPECT_EQ(sim.midi.ShortMessages().size(), 2000u);
}

// The same through the note player, with the key map in front: what a key press runs before
// its note goes out.
TEST_F(PipeTest, ThousandKeyNotesThroughTheNotePlayerAllocateNothing) {
  auto* note = Make<midipipe::TgMpCreateNote>("gMpCreateNote1");
  auto* out = Make<midipipe::TgMpdMidiOut>("gMpdMidiOut1");
  note->SetReceiver(out);
  out->SetActive(true);
  melodan::performance::NotePlayer player(*note);
  sim.midi.events.reserve(sim.midi.events.size() + 4000);

  const std::size_t before = allocations;
  for (int i = 0; i < 1000; ++i) {
    const auto key = melodan::performance::NoteForKey(i % 2 == 0 ? 0x2C : 0x19, 0);
    player.Start(static_cast<std::uint8_t>(key.note));
    player.Stop();
  }
  const std::size_t during = allocations - before;

  EXPECT_EQ(during, 0u);
  EXPECT_EQ(sim.midi.ShortMessages().size(), 3000u);
}

}  // namespace
