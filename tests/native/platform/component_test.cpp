// Components and controls: ownership, the removal notification, parents and their windows, and
// the property lookup by name.

#include <gtest/gtest.h>

#include "platform/core/exception.h"
#include "platform/sim/platform.h"
#include "platform/ui/controls.h"

namespace {

using platform::TComponent;
using platform::TOperation;

// Writes its life events to a shared log, so that one comparison checks both what happened and in
// which order.
class Watcher final : public TComponent {
 public:
  Watcher(TComponent* owner, std::vector<std::string>* log) : TComponent(owner), log_(log) {}
  // Runs before the base destructor, so "destroy b" is logged ahead of the news the siblings get
  // of it. The name is still readable at that point.
  ~Watcher() override { log_->push_back("destroy " + Name()); }
  void Loaded() override { log_->push_back("loaded " + Name()); }

 protected:
  void Notification(TComponent* component, TOperation operation) override {
    // Only removals are logged; other operations would add lines the expected log does not have.
    if (operation == TOperation::opRemove) log_->push_back(Name() + " told " + component->Name());
  }

 private:
  // Borrowed, and written to even by the destructor, so the log must outlive the watchers. The
  // test declares it before the owner for that reason.
  std::vector<std::string>* log_;
};

TEST(Component, OwnerDestroysItsComponentsAndTellsTheOthers) {
  std::vector<std::string> log;
  auto owner = std::make_unique<TComponent>(nullptr);
  auto* a = new Watcher(owner.get(), &log);
  a->SetName("a");
  auto* b = new Watcher(owner.get(), &log);
  b->SetName("b");
  auto* c = new Watcher(owner.get(), &log);
  c->SetName("c");
  owner->FinishLoading();
  // Deleting an owned component directly is allowed: it leaves its owner's list, so the count
  // drops to 2 and the owner does not destroy it again.
  delete b;
  EXPECT_EQ(owner->ComponentCount(), 2);
  owner.reset();
  // The owner destroys the last created first: c goes while a is still there to be told, then a
  // goes with nobody left to tell.
  EXPECT_EQ(log,
            (std::vector<std::string>{"loaded a", "loaded b", "loaded c", "destroy b", "a told b",
                                      "c told b", "destroy c", "a told c", "destroy a"}));
}

TEST(Control, WindowsExistOnlyUnderAParentWithAWindow) {
  platform::sim::SimPlatform sim;
  auto form = std::make_unique<platform::TForm>(nullptr);
  auto* label = new platform::TCustomLabel(form.get());
  label->SetParent(form.get());
  EXPECT_EQ(label->Peer(), nullptr);
  form->Show();
  EXPECT_NE(label->Peer(), nullptr);  // created with the parent's window

  // Owned by the form but without a parent. Ownership settles who deletes it, not where its window
  // belongs, so asking for a handle throws.
  auto* orphan = new platform::TWinControl(form.get());
  orphan->SetName("orphan");
  EXPECT_THROW(orphan->Handle(), platform::Exception);
  orphan->SetParent(form.get());
  EXPECT_NE(orphan->Handle(), 0u);
  EXPECT_EQ(sim.windows.ControlOf(orphan->Handle()), orphan);
  // Kept in a local because `orphan` cannot be asked once it is deleted. The old handle must then
  // lead to no control, and a message posted to it is refused.
  const platform::WindowHandle handle = orphan->Handle();
  delete orphan;
  EXPECT_EQ(sim.windows.ControlOf(handle), nullptr);
  EXPECT_FALSE(sim.windows.PostWindowMessage(handle, platform::kWmUser, 0, 0));
}

TEST(Control, CaptionFollowsTheNameUntilSetOtherwise) {
  auto label = std::make_unique<platform::TCustomLabel>(nullptr);
  label->SetName("Label1");
  EXPECT_EQ(label->Caption(), "Label1");
  // From here on the caption is the caller's own, and the second renaming must not overwrite it.
  label->SetCaption("text");
  label->SetName("Label2");
  EXPECT_EQ(label->Caption(), "text");
}

TEST(Rtti, LookupWalksTheClassChainAndIgnoresCase) {
  const platform::PropInfo* left = platform::FindPropInfo(platform::TForm::classInfo, "left");
  ASSERT_NE(left, nullptr);
  EXPECT_STREQ(left->name, "Left");
  // The whole name has to match: "Lefty" begins with a known property but finds nothing.
  EXPECT_EQ(platform::FindPropInfo(platform::TForm::classInfo, "Lefty"), nullptr);
  platform::TForm form(nullptr);
  left->setOrd(form, 42);
  EXPECT_EQ(form.Left(), 42);
  EXPECT_EQ(left->getOrd(form), 42);
}

TEST(Application, ExceptionEscapingAHandlerIsShownAndEndsOnlyThatHandler) {
  platform::sim::SimPlatform sim;
  class Failing final : public platform::TForm {
   public:
    using TForm::TForm;
    // Fails on the one message the test posts; the rest go on to the form, which needs them to
    // work as a window.
    void WndProc(platform::Message& m) override {
      if (m.msg == platform::kWmUser) throw platform::Exception("boom");
      TForm::WndProc(m);
    }
  };
  Failing form(nullptr);
  form.Show();
  sim.windows.PostWindowMessage(form.Handle(), platform::kWmUser, 0, 0);
  // The second message shows that the loop outlived the first exception: two boxes mean both were
  // handled.
  sim.windows.PostWindowMessage(form.Handle(), platform::kWmUser, 0, 0);
  sim.windows.ProcessMessages();
  ASSERT_EQ(sim.windows.shownBoxes.size(), 2u);
  EXPECT_EQ(sim.windows.shownBoxes[0].text, "boom");
  EXPECT_EQ(sim.windows.shownBoxes[0].flags, platform::mb::kOk | platform::mb::kIconError);
}

}  // namespace
