/*
 * Gives the integer parameters of a component names and range checks. An adaptor is created with
 * the component as its owner; SetRoleName then finds the published property of that name and takes
 * over its type's limits. After that SetValue checks against the role range and StoreValue writes
 * through the property's setter. Broken rules are reported as EgMpError.
 */
#include "keyboard/midipipe/midpipP1.h"

#include <limits>

#include "keyboard/midipipe/midpipe1.h"

namespace midipipe {

namespace {
constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();
}  // namespace

// ---- TgMpParamAdaptor ----

TgMpParamAdaptor::TgMpParamAdaptor(platform::TComponent* owner) : platform::TComponent(owner) {}

void TgMpParamAdaptor::Init() {
  // Called from a constructor, these virtual calls reach the class under construction, so the
  // property adaptor's own SetRoleName runs here and returns early on the empty name.
  SetRoleName("");
  typeName_ = "unknown";
  SetRoleRange(TypeMin(), TypeMax());
}

void TgMpParamAdaptor::SetRoleName(const std::string& name) {
  if (!name.empty() && Owner() != nullptr) {
    // Names must be unique among the adaptors of one owner. The empty name is exempt, so several
    // unnamed adaptors can coexist.
    for (int i = 0; i < Owner()->ComponentCount(); ++i) {
      const auto* other = dynamic_cast<const TgMpParamAdaptor*>(Owner()->Components(i));
      if (other != nullptr && other != this && other->roleName_ == name) {
        throw EgMpError("RoleName duplicated");
      }
    }
  }
  roleName_ = name;
}

void TgMpParamAdaptor::SetRoleRange(std::int32_t min, std::int32_t max) {
  // Both ends are checked before either is stored, so a refused call leaves the old range in
  // place. Equal ends are allowed.
  if (min > TypeMax() || min < TypeMin() || max > TypeMax() || max < TypeMin()) {
    throw EgMpError("Role range out of Type range");
  }
  if (max < min) throw EgMpError("Role min is LARGER than Role max");
  roleMax_ = max;
  roleMin_ = min;
}

void TgMpParamAdaptor::SetValue(std::int32_t value) {
  // Both limits are inclusive: a 1..16 role takes 1 and 16 and refuses 0 and 17.
  if (value < roleMin_ || value > roleMax_) throw EgMpError("Value out of Role range");
  StoreValue(value);
}

// ---- TgMpPropertyAdaptor ----

TgMpPropertyAdaptor::TgMpPropertyAdaptor(platform::TComponent* owner) : TgMpParamAdaptor(owner) {
  Init();
}

std::int32_t TgMpPropertyAdaptor::TypeMax() const { return kIntMax; }
std::int32_t TgMpPropertyAdaptor::TypeMin() const { return kIntMin; }

void TgMpPropertyAdaptor::SetRoleName(const std::string& name) {
  // The old binding is dropped before anything can throw, so after a failure propInfo_ is null and
  // reads and writes are refused.
  roleName_.clear();
  propInfo_ = nullptr;
  roleMin_ = kIntMin;
  roleMax_ = kIntMax;
  if (name.empty()) return;
  TgMpParamAdaptor::SetRoleName(name);
  const platform::PropInfo* info =
      Owner() != nullptr ? platform::FindPropInfo(Owner()->Rtti(), name) : nullptr;
  if (info == nullptr) throw EgMpError("no such property: " + name);
  // Class-typed entries such as Receiver and entries without a setter are refused here, so
  // StoreValue can call setOrd without testing it.
  if (info->type->kind != platform::TypeKind::Integer || info->setOrd == nullptr) {
    throw EgMpError("non-Integer property: " + name);
  }
  propInfo_ = info;
  typeName_ = info->type->name;
  roleMin_ = info->type->minValue;
  roleMax_ = info->type->maxValue;
}

void TgMpPropertyAdaptor::StoreValue(std::int32_t value) {
  // A direct call skips the role range check that SetValue makes.
  if (propInfo_ == nullptr) throw EgMpError("property not set");
  propInfo_->setOrd(*Owner(), value);
}

std::int32_t TgMpPropertyAdaptor::GetValue() const {
  if (propInfo_ == nullptr) throw EgMpError("property not set");
  return propInfo_->getOrd(*Owner());
}

}  // namespace midipipe
