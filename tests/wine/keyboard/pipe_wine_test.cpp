// The MIDI pipe on the real platform: real windows, the real message loop and the real winmm
// interface, with the capture device standing in for the MIDI driver so that what reached the
// device can be read back from its log.

#include <gtest/gtest.h>
#include <windows.h>
// <windows.h> must come first.
#include <mmsystem.h>

#include <algorithm>
#include <memory>
#include <regex>

#include "keyboard/midipipe/midpipC1.h"
#include "keyboard/midipipe/midpipe1.h"
#include "platform/services.h"
#include "platform/ui/application.h"
#include "platform/win32/platform.h"
#include "tests/wine/keyboard/capture_log.h"

namespace {

using midipipe::EgMpError;
using midipipe::TgMpCreateNote;
using midipipe::TgMpdMidiOut;
using midipipe::TgMpOutPortCombo;
using wine_tests::CaptureLog;

// Counts the global memory blocks that are alive, passing every call on to the real service.
class CountingGlobalMemory final : public platform::GlobalMemoryService {
 public:
  // The wrapped service is borrowed, so it must outlive this object.
  explicit CountingGlobalMemory(platform::GlobalMemoryService& real) : real_(real) {}
  platform::GlobalHandle Alloc(std::uint32_t flags, std::size_t size) override {
    const platform::GlobalHandle h = real_.Alloc(flags, size);
    // A failed allocation returns 0 and is not counted, since no Free will follow it.
    if (h != 0) ++live;
    return h;
  }
  void* Lock(platform::GlobalHandle h) override { return real_.Lock(h); }
  void Unlock(platform::GlobalHandle h) override { real_.Unlock(h); }
  // The count drops without a check of the handle, so it is only right when each block is freed
  // exactly once.
  void Free(platform::GlobalHandle h) override {
    real_.Free(h);
    --live;
  }
  int live = 0;

 private:
  platform::GlobalMemoryService& real_;
};

class PipeOnWin32 : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(log.Available()) << "MIDICAP_LOG is not set: run through ctest";
    platform::win32::InstallWin32Platform();
    // The real services are copied before the counting one is put in place: the copy supplies the
    // wrapped memory service and lets TearDown restore the former state.
    real = platform::InstalledServices();
    counting = std::make_unique<CountingGlobalMemory>(*real.globalMemory);
    // Windows and MIDI output stay real; only global memory takes the detour. This happens before
    // the form exists, so whatever the components allocate is counted.
    platform::InstallServices({real.windows, real.midiOut, counting.get()});
    form = std::make_unique<platform::TForm>(nullptr);
    form->SetName("Form1");
    form->SetBounds(0, 0, 320, 120);
    // A window, but never mapped: without a window manager, Wine waits up to two seconds for
    // a shown window to be withdrawn again.
    form->Handle();
    // The log file outlives a single test, so the mark comes last in the setup. That makes the
    // first entry of Events() the first call this test caused.
    log.Mark();
  }
  void TearDown() override {
    // The form goes while the counting service is still installed, so late frees reach it. The
    // real services return before the fixture destroys the counter.
    form.reset();
    platform::InstallServices(real);
  }

  template <typename T>
  T* Make(const std::string& name) {
    // The form is passed both to the constructor and as the parent; the tests never delete the
    // returned pointer.
    auto* component = new T(form.get());
    component->SetName(name);
    component->SetParent(form.get());
    return component;
  }

  // Runs the message loop until `done` holds or two seconds have passed.
  template <typename F>
  bool PumpUntil(F&& done) {
    const DWORD start = GetTickCount();
    // The condition is checked before any message is handled, so one that already holds returns at
    // once.
    while (!done()) {
      // The unsigned difference stays right when the tick counter wraps round to zero. The limit
      // turns a lost message into a failed test instead of a hang.
      if (GetTickCount() - start > 2000) return false;
      platform::Application().ProcessMessages();
      Sleep(1);
    }
    return true;
  }

  // Takes the text after "handle=" up to the next blank, so "reset handle=5 x" would give "5";
  // without a match the result is empty. Handles differ between runs, so tests read theirs from
  // the open event.
  static std::string Handle(const std::string& event) {
    std::smatch m;
    return std::regex_search(event, m, std::regex("handle=(\\S+)")) ? m[1].str() : "";
  }

  CaptureLog log;
  platform::Services real;
  std::unique_ptr<CountingGlobalMemory> counting;
  // Members are destroyed in reverse order, so the form must stay declared after the counter its
  // components may use.
  std::unique_ptr<platform::TForm> form;
};

TEST_F(PipeOnWin32, ComboListsTheMapperThenTheDevicesAndSwitchesTheDrain) {
  auto* out = Make<TgMpdMidiOut>("gMpdMidiOut1");
  auto* combo = Make<TgMpOutPortCombo>("gMpOutPortCombo1");
  combo->SetBounds(10, 10, 200, 24);
  combo->SetMidiOut(out);
  combo->Loaded();
  // The mapper takes index 0, so a list index is the device number plus one. The drain starts on
  // device 0, "Capture A".
  EXPECT_EQ(combo->Items(), (std::vector<std::string>{"Capture Mapper", "Capture A", "Capture B"}));
  EXPECT_EQ(out->DevName(), "Capture A");

  // The real list box holds the same entries, and a choice made in it reaches the drain.
  const HWND box = reinterpret_cast<HWND>(combo->Handle());
  EXPECT_EQ(SendMessageW(box, CB_GETCOUNT, 0, 0), 3);
  wchar_t first[64] = {};
  SendMessageW(box, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(first));
  EXPECT_STREQ(first, L"Capture Mapper");
  // CB_SETCURSEL sends no notification, so the WM_COMMAND a user's choice would cause is sent to
  // the form by hand. Index 2 becomes device 1, and index 0 below becomes -1, the mapper.
  SendMessageW(box, CB_SETCURSEL, 2, 0);
  SendMessageW(reinterpret_cast<HWND>(form->Handle()), WM_COMMAND, MAKEWPARAM(0, CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(box));
  EXPECT_EQ(combo->DevN(), 1);
  EXPECT_EQ(out->DevN(), 1);
  EXPECT_EQ(out->DevName(), "Capture B");
  SendMessageW(box, CB_SETCURSEL, 0, 0);
  SendMessageW(reinterpret_cast<HWND>(form->Handle()), WM_COMMAND, MAKEWPARAM(0, CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(box));
  EXPECT_EQ(out->DevN(), -1);

  out->SetActive(true);
  ASSERT_FALSE(log.Events().empty());
  // Searching backwards from position 0 can only match at the start, so this is a prefix test.
  EXPECT_EQ(log.Events()[0].rfind("open dev=-1 ", 0), 0u) << log.Events()[0];
}

TEST_F(PipeOnWin32, TwoDrainsOpenTheDeviceOnceAndTheLastReleaseResetsAndCloses) {
  auto* a = Make<TgMpdMidiOut>("a");
  auto* b = Make<TgMpdMidiOut>("b");
  a->SetActive(true);
  b->SetActive(true);
  a->SetActive(false);
  const std::vector<std::string> afterFirstRelease = log.Events();
  // Two activations and one release leave a single open in the log: the second drain shares the
  // port, and it stays open while one drain still uses it.
  ASSERT_EQ(afterFirstRelease.size(), 1u);
  EXPECT_EQ(afterFirstRelease[0].rfind("open dev=0 ", 0), 0u) << afterFirstRelease[0];
  EXPECT_NE(afterFirstRelease[0].find("flags=0x10000"), std::string::npos);
  b->SetActive(false);
  const std::vector<std::string> events = log.Events();
  const std::string handle = Handle(events[0]);
  // The first event is compared with itself, as it was checked above; what counts is that reset
  // comes before close, on the same handle, with nothing else between.
  EXPECT_EQ(events, (std::vector<std::string>{events[0], "reset handle=" + handle,
                                              "close handle=" + handle}));
}

TEST_F(PipeOnWin32, NotesReachTheDeviceByteExact) {
  auto* note = Make<TgMpCreateNote>("gMpCreateNote1");
  auto* out = Make<TgMpdMidiOut>("gMpdMidiOut1");
  note->SetReceiver(out);
  out->SetActive(true);
  note->SetCh(13);
  note->SetVel(50);
  // The note number is not set yet, so the initial 60 (0x3c) is expected in the first message.
  note->NoteOff();
  note->SetNN(72);
  note->NoteOn();
  note->SetCh(16);
  note->SetNN(127);
  note->NoteOff();
  const std::vector<std::string> events = log.Events();
  ASSERT_EQ(events.size(), 4u);
  const std::string h = Handle(events[0]);
  // The low byte is the status, then come note and velocity. Channel 13 counts from one and
  // becomes 0x9c; a note off is sent as a note on with velocity 0.
  EXPECT_EQ(events[1], "short handle=" + h + " msg=0x00003c9c");
  // Note 72 is 0x48 and velocity 50 is 0x32, giving 0x0032489c.
  EXPECT_EQ(events[2], "short handle=" + h + " msg=0x0032489c");
  EXPECT_EQ(events[3], "short handle=" + h + " msg=0x00007f9f");
}

TEST_F(PipeOnWin32, SysExIsSentAndItsBlocksFreedWhenTheDoneMessageComesThroughTheLoop) {
  auto* out = Make<TgMpdMidiOut>("gMpdMidiOut1");
  out->SetActive(true);
  platform::TMemoryStream sysex;
  const std::uint8_t bytes[] = {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
  sysex.Write(bytes, sizeof bytes);
  out->ReceiveLongMsg(nullptr, &sysex);
  // The device reports by a posted message: nothing is freed before the loop runs.
  EXPECT_EQ(counting->live, 2);
  // The count is static, shared by all drains, so a message left pending here would show up in
  // later tests too.
  EXPECT_EQ(TgMpdMidiOut::PendingSysExCount(), 1u);
  EXPECT_TRUE(PumpUntil([] { return TgMpdMidiOut::PendingSysExCount() == 0; }));
  EXPECT_EQ(counting->live, 0);
  const std::vector<std::string> events = log.Events();
  const std::string h = Handle(events[0]);
  // These events are searched for rather than indexed, so their order in the log is not checked.
  EXPECT_NE(std::find(events.begin(), events.end(), "prepare handle=" + h + " len=6"),
            events.end());
  EXPECT_NE(
      std::find(events.begin(), events.end(), "long handle=" + h + " len=6 data=f07e7f0901f7"),
      events.end());
  EXPECT_NE(std::find(events.begin(), events.end(), "unprepare handle=" + h + " len=6"),
            events.end());
}

TEST_F(PipeOnWin32, ErrorsOfTheRealDeviceComeBackWithTheirTexts) {
  auto* out = Make<TgMpdMidiOut>("gMpdMidiOut1");
  try {
    // The devices are numbered 0 and 1, so 2 is the first number out of range. The refused value
    // must leave the old one, 0, in place.
    out->SetDevN(2);
    ADD_FAILURE() << "device 2 does not exist";
  } catch (const EgMpError& e) {
    EXPECT_STREQ(e.what(), "Cannot use such MidiOutDevice Number.");
  }
  EXPECT_EQ(out->DevN(), 0);
}

// Run with MIDICAP_EXCLUSIVE=1: a device already open elsewhere refuses a second open.
TEST_F(PipeOnWin32, ExclusiveDeviceHeldByAnotherProgramIsRefusedThenRetried) {
  if (std::getenv("MIDICAP_EXCLUSIVE") == nullptr) GTEST_SKIP() << "needs MIDICAP_EXCLUSIVE=1";
  HMIDIOUT other = nullptr;
  // This opens the device directly through winmm, past the drain's own bookkeeping, which is why
  // the use count below is still expected to be 0.
  ASSERT_EQ(midiOutOpen(&other, 0, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
  auto* out = Make<TgMpdMidiOut>("gMpdMidiOut1");
  try {
    out->SetActive(true);
    ADD_FAILURE() << "the device is held";
  } catch (const EgMpError& e) {
    EXPECT_STREQ(e.what(), "cannot open MidiOutPort! : port=0");
  }
  EXPECT_FALSE(out->Active());
  EXPECT_EQ(TgMpdMidiOut::OutPortUseCount(0), 0);
  midiOutClose(other);
  // The same drain is activated again, which shows that the refused attempt left nothing behind
  // that blocks a later one.
  out->SetActive(true);
  EXPECT_TRUE(out->Active());
}

// Run with MIDICAP_DEVICES= and MIDICAP_MAPPER=0: a machine without any MIDI output.
TEST_F(PipeOnWin32, MachineWithoutDevicesStartsAndReportsTheOpenError) {
  // This variable alone decides whether the test is skipped.
  if (std::getenv("MIDICAP_NODEVICES") == nullptr)
    GTEST_SKIP() << "needs a machine without devices";
  auto* out = Make<TgMpdMidiOut>("gMpdMidiOut1");
  auto* combo = Make<TgMpOutPortCombo>("gMpOutPortCombo1");
  combo->SetMidiOut(out);
  combo->Loaded();
  EXPECT_TRUE(combo->Items().empty());
  // Asking for the name of an absent device gives an empty string; the error is expected only on
  // activation, for the default port 0.
  EXPECT_EQ(out->DevName(), "");
  try {
    out->SetActive(true);
    ADD_FAILURE() << "there is no device";
  } catch (const EgMpError& e) {
    EXPECT_STREQ(e.what(), "cannot open MidiOutPort! : port=0");
  }
}

}  // namespace
