// Parameter roles: the three roles of the note creator, binding by property name, and every
// error text.

#include "keyboard/midipipe/midpipP1.h"
#include "tests/native/keyboard/midipipe/pipe_fixture.h"

namespace {

using midipipe::TgMpCreateNote;
using midipipe::TgMpParamAdaptor;
using midipipe::TgMpPropertyAdaptor;
using testing_support::PipeTest;

class RolesTest : public PipeTest {
 protected:
  // Roles are components owned by the note creator, in the order of their creation: 0 is Ch, 1 is
  // NN, 2 is Vel. The result is null if the component at that index is of another kind.
  TgMpPropertyAdaptor* Role(int index) {
    return dynamic_cast<TgMpPropertyAdaptor*>(note->Components(index));
  }
  TgMpCreateNote* note = Make<TgMpCreateNote>("gMpCreateNote1");
};

// An adaptor with a narrow type range, to reach the type-range check.
class SmallAdaptor final : public TgMpParamAdaptor {
 public:
  // Init runs here because virtual calls made in the base constructor would not yet reach this
  // class's TypeMin and TypeMax, which give the fresh role its range of 0 to 10.
  explicit SmallAdaptor(platform::TComponent* owner) : TgMpParamAdaptor(owner) { Init(); }
  std::int32_t TypeMax() const override { return 10; }
  std::int32_t TypeMin() const override { return 0; }
  void StoreValue(std::int32_t value) override { stored = value; }
  std::int32_t GetValue() const override { return stored; }
  // Starts outside the type range, so a value that was never stored cannot pass for a valid one.
  std::int32_t stored = -1;
};

TEST_F(RolesTest, NoteCreatorOwnsThreeBoundRolesInOrder) {
  // Stops the test if the count is wrong, since the loop below indexes the components 0 to 2.
  ASSERT_EQ(note->ComponentCount(), 3);
  struct Expected {
    const char* role;
    const char* type;
    int min, max;
  };
  // Channels count from 1. Velocity starts at 1 because a note-on with velocity 0 means note-off.
  const Expected expected[] = {
      {"Ch", "TgMpChannel", 1, 16}, {"NN", "TgMpByte", 0, 127}, {"Vel", "TgMpVelByte", 1, 127}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(expected[i].role);
    TgMpPropertyAdaptor* role = Role(i);
    ASSERT_NE(role, nullptr);
    EXPECT_EQ(role->RoleName(), expected[i].role);
    EXPECT_EQ(role->TypeName(), expected[i].type);
    EXPECT_EQ(role->RoleMin(), expected[i].min);
    EXPECT_EQ(role->RoleMax(), expected[i].max);
    EXPECT_NE(role->PropInfo(), nullptr);
  }
  // The values are read through the bound properties and are the note creator's defaults.
  EXPECT_EQ(Role(0)->GetValue(), 1);
  EXPECT_EQ(Role(1)->GetValue(), 60);
  EXPECT_EQ(Role(2)->GetValue(), 100);
}

TEST_F(RolesTest, BindingAFourthRoleReportsEachKindOfBadName) {
  // Owned by the note creator like the built-in three, so it shares their name space and is
  // deleted with them.
  auto* extra = new TgMpPropertyAdaptor(note);
  EXPECT_EQ(extra->RoleName(), "");
  EXPECT_EQ(extra->TypeName(), "unknown");
  // An unbound role accepts the whole 32-bit range.
  EXPECT_EQ(extra->RoleMin(), INT32_MIN);
  EXPECT_EQ(extra->RoleMax(), INT32_MAX);
  struct Case {
    const char* name;
    const char* error;
    const char* roleNameAfter;
  };
  // A duplicate is refused before the name is stored, so the role stays nameless. The other names
  // are kept although nothing gets bound. The duplicate has to come first, while the stored name
  // is still empty.
  const Case cases[] = {
      {"NN", "RoleName duplicated", ""},
      {"Pitch", "no such property: Pitch", "Pitch"},
      {"caption", "non-Integer property: caption", "caption"},
      {"Receiver", "non-Integer property: Receiver", "Receiver"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ErrorOf([&] { extra->SetRoleName(c.name); }), c.error);
    EXPECT_EQ(extra->RoleName(), c.roleNameAfter);
    EXPECT_EQ(extra->PropInfo(), nullptr);
    // After a failed binding the role behaves like one that was never bound: both reading and
    // writing raise.
    EXPECT_EQ(ErrorOf([&] { extra->GetValue(); }), "property not set");
    EXPECT_EQ(ErrorOf([&] { extra->SetValue(1); }), "property not set");
  }
}

TEST_F(RolesTest, SetValueChecksTheRoleRangeThenWritesTheProperty) {
  TgMpPropertyAdaptor* ch = Role(0);
  // 0 and 17 lie just outside the range 1 to 16. The property still being 1 afterwards shows that
  // the check comes before the write.
  EXPECT_EQ(ErrorOf([&] { ch->SetValue(0); }), "Value out of Role range");
  EXPECT_EQ(ErrorOf([&] { ch->SetValue(17); }), "Value out of Role range");
  EXPECT_EQ(note->Ch(), 1);
  ch->SetValue(16);
  EXPECT_EQ(note->Ch(), 16);
  EXPECT_EQ(ch->GetValue(), 16);
}

TEST_F(RolesTest, RoleRangeIsCheckedAgainstTheTypeThenForOrder) {
  TgMpPropertyAdaptor* nn = Role(1);
  EXPECT_EQ(ErrorOf([&] { nn->SetRoleRange(5, 3); }), "Role min is LARGER than Role max");
  // A refused range leaves the previous one in force.
  EXPECT_EQ(nn->RoleMin(), 0);
  EXPECT_EQ(nn->RoleMax(), 127);
  // A property adaptor's type is the whole 32-bit range: a wider role reaches StoreValue,
  // which writes without a check (the byte keeps the low 8 bits).
  nn->SetRoleRange(0, 1000);
  // 300 is 0x12C, so the byte property keeps 0x2C, which is 44.
  nn->SetValue(300);
  EXPECT_EQ(note->NN(), 300 & 0xFF);

  auto* small = new SmallAdaptor(note);
  EXPECT_EQ(small->RoleMin(), 0);
  EXPECT_EQ(small->RoleMax(), 10);
  // -1 and 11 each overstep the type range 0 to 10 by one, at either end. The pair 8 and 2 fits
  // the type and fails on order alone.
  EXPECT_EQ(ErrorOf([&] { small->SetRoleRange(-1, 5); }), "Role range out of Type range");
  EXPECT_EQ(ErrorOf([&] { small->SetRoleRange(0, 11); }), "Role range out of Type range");
  EXPECT_EQ(ErrorOf([&] { small->SetRoleRange(8, 2); }), "Role min is LARGER than Role max");
  small->SetRoleRange(2, 8);
  // 9 is valid for the type but not for the narrowed role, so the role range decides. Its upper
  // end, 8, is included.
  EXPECT_EQ(ErrorOf([&] { small->SetValue(9); }), "Value out of Role range");
  small->SetValue(8);
  EXPECT_EQ(small->stored, 8);
  // Names are unique among all roles of one owner, whatever their class: "Vel" is held by a
  // property adaptor, and this adaptor is of another kind.
  EXPECT_EQ(ErrorOf([&] { small->SetRoleName("Vel"); }), "RoleName duplicated");
}

TEST_F(RolesTest, EmptyNameUnbindsARole) {
  TgMpPropertyAdaptor* vel = Role(2);
  vel->SetRoleName("");
  EXPECT_EQ(vel->RoleName(), "");
  EXPECT_EQ(vel->PropInfo(), nullptr);
  // Unbinding also drops the range, so the minimum goes from 1 back to the unbound value.
  EXPECT_EQ(vel->RoleMin(), INT32_MIN);
  EXPECT_EQ(ErrorOf([&] { vel->GetValue(); }), "property not set");
  // The name is free again for another role.
  auto* extra = new TgMpPropertyAdaptor(note);
  extra->SetRoleName("Vel");
  // The new role reads the note creator's own velocity, which unbinding the old role left
  // untouched.
  EXPECT_EQ(extra->GetValue(), 100);
}

TEST_F(RolesTest, RolesGoAwayWithTheirComponent) {
  auto* other = Make<TgMpCreateNote>("other");
  EXPECT_EQ(other->ComponentCount(), 3);
  delete other;  // ASan reports a leak or a use after free if the roles outlive it
  // The other creator's deletion must remove its own three roles and none of this one's.
  EXPECT_EQ(note->ComponentCount(), 3);
}

}  // namespace
