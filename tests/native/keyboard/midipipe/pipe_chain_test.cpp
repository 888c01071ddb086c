// The receiver link: loop refusal, hints, removal, and the synchronous hand-over of a message.

#include "tests/native/keyboard/midipipe/pipe_fixture.h"

namespace {

using midipipe::TgMidiPipe;
using midipipe::TgMpCreateNote;
using testing_support::Bytes;
using testing_support::PipeTest;
using testing_support::RecordingReceiver;

// Says that the receiver would end up connected in a circle. It is compared byte for byte, so this
// source and the component's must use the same encoding.
const char kLoop[] = "Receiverが循環接続してしまいます";

class PipeChainTest : public PipeTest {
 protected:
  // The form owns these components, so the fixture never deletes them and a test may delete one
  // itself. They start unlinked.
  TgMpCreateNote* s = Make<TgMpCreateNote>("S");
  RecordingReceiver* d1 = Make<RecordingReceiver>("D1");
  RecordingReceiver* d2 = Make<RecordingReceiver>("D2");
  RecordingReceiver* d3 = Make<RecordingReceiver>("D3");
};

TEST_F(PipeChainTest, FreshComponentShowsItsNameAndHasNoLinkOrHint) {
  EXPECT_EQ(s->Caption(), "S");
  EXPECT_EQ(s->Receiver(), nullptr);
  // An empty hint means never linked; once a link has been removed, the hint reads "dead end"
  // instead.
  EXPECT_EQ(s->Hint(), "");
  EXPECT_TRUE(s->ShowHint());
  EXPECT_NO_THROW(s->SendShortMsg(0x00643C90));  // no receiver: dropped silently
}

TEST_F(PipeChainTest, HintFollowsTheLink) {
  // Renamed before linking, so that the hint built by SetReceiver carries the new name.
  d1->SetName("gMpdMidiOut1");
  s->SetReceiver(d1);
  EXPECT_EQ(s->Hint(), "-> gMpdMidiOut1");
  s->SetReceiver(nullptr);
  EXPECT_EQ(s->Hint(), "dead end");
  EXPECT_EQ(s->Receiver(), nullptr);
}

TEST_F(PipeChainTest, LinksThatCloseALoopAreRefusedAndChangeNothing) {
  // The chain S → D1 → D2 can be built in either order.
  d1->SetReceiver(d2);
  s->SetReceiver(d1);
  struct Case {
    const char* what;
    TgMidiPipe* from;
    midipipe::TgMpReceivable* to;
  };
  // The first case closes a loop of two through the existing D1 to D2 link; the others are loops
  // of one. D1 already has a receiver, which its refused self-link must not replace.
  const Case refused[] = {{"D2 -> D1", d2, d1}, {"D2 -> D2", d2, d2}, {"D1 -> D1", d1, d1}};
  d2->SetReceiver(nullptr);  // give D2 a hint that must survive the refusals
  for (const Case& c : refused) {
    SCOPED_TRACE(c.what);
    const auto* linkBefore = c.from->Receiver();
    const std::string hintBefore = c.from->Hint();
    EXPECT_EQ(ErrorOf([&] { c.from->SetReceiver(c.to); }), kLoop);
    EXPECT_EQ(c.from->Receiver(), linkBefore);
    EXPECT_EQ(c.from->Hint(), hintBefore);
  }
  // D3 lies outside the chain, so the same component that was refused above can still be linked.
  EXPECT_EQ(ErrorOf([&] { d2->SetReceiver(d3); }), "");
  EXPECT_EQ(d2->Hint(), "-> D3");
}

TEST_F(PipeChainTest, ChainBuiltFromTheHeadFirstRefusesTheSameLoops) {
  s->SetReceiver(d1);
  d1->SetReceiver(d2);
  // The search follows links downstream: from S it passes D1 and finds D2, while D2 has no
  // receiver and so cannot reach S.
  EXPECT_TRUE(s->ChainContains(d2));
  EXPECT_FALSE(d2->ChainContains(s));
  EXPECT_EQ(ErrorOf([&] { d2->SetReceiver(d1); }), kLoop);
}

TEST_F(PipeChainTest, DestroyingTheReceiverClearsTheLinksThatNamedIt) {
  s->SetReceiver(d1);
  d2->SetReceiver(d1);
  // Two senders name D1, and both links must be cleared. A link left behind would make the NoteOn
  // below call into a deleted object.
  delete d1;
  EXPECT_EQ(s->Receiver(), nullptr);
  EXPECT_EQ(s->Hint(), "dead end");
  EXPECT_EQ(d2->Receiver(), nullptr);
  EXPECT_NO_THROW(s->NoteOn());
}

TEST_F(PipeChainTest, DestroyingTheSourceLeavesItsReceiverAlone) {
  s->SetReceiver(d1);
  d1->SetReceiver(d2);
  delete s;
  // A sender does not own its receiver, so D1 survives with its own link intact.
  EXPECT_EQ(d1->Receiver(), d2);
  EXPECT_EQ(d1->Hint(), "-> D2");
}

TEST_F(PipeChainTest, MessageReachesTheReceiverSynchronouslyWithItsSender) {
  s->SetReceiver(d1);
  s->SendShortMsg(TgMidiPipe::PackShortMsg(0x90, 60, 100));
  // Checked without processing any window messages: the receiver has run by the time SendShortMsg
  // returns.
  EXPECT_EQ(d1->received, 1);
  EXPECT_EQ(d1->lastSender, s);
  EXPECT_EQ(Bytes(d1->lastMsg), (std::array<int, 4>{0x90, 0x3C, 0x64, 0x00}));
}

TEST(PackShortMsg, PutsStatusAndDataInTheLowThreeBytes) {
  EXPECT_EQ(TgMidiPipe::PackShortMsg(0x90, 60, 100), 0x00643C90u);
  // Even with all three bytes at their maximum, nothing spills into the top byte.
  EXPECT_EQ(TgMidiPipe::PackShortMsg(0xFF, 0xFF, 0xFF), 0x00FFFFFFu);
  EXPECT_EQ(TgMidiPipe::PackShortMsg(0, 0, 0), 0u);
}

}  // namespace
