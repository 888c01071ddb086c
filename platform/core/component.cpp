#include "platform/core/component.h"

#include <algorithm>

namespace platform {

namespace {
const PropInfo kComponentProps[] = {
    {"Name", &types::String, nullptr, nullptr},
    {"Tag", &types::Integer, [](const TComponent& c) { return c.Tag(); },
     [](TComponent& c, std::int32_t v) { c.SetTag(v); }},
};
}  // namespace

const ClassInfo TComponent::classInfo{"TComponent", nullptr, kComponentProps};

TComponent::TComponent(TComponent* owner) : owner_(nullptr) {
  if (owner != nullptr) owner->InsertComponent(this);
}

TComponent::~TComponent() {
  // Owned components go first, newest first, each telling the rest of us it is leaving.
  while (!components_.empty()) delete components_.back();
  if (owner_ != nullptr) owner_->RemoveComponent(this);
}

void TComponent::SetName(const std::string& name) { name_ = name; }

void TComponent::FinishLoading() {
  // Loaded handlers may create components; iterate by index over a snapshot of the count.
  const auto count = components_.size();
  for (std::size_t i = 0; i < count && i < components_.size(); ++i) components_[i]->Loaded();
  Loaded();
}

void TComponent::Notification(TComponent* /*component*/, TOperation /*operation*/) {}

void TComponent::InsertComponent(TComponent* component) {
  component->owner_ = this;
  components_.push_back(component);
}

void TComponent::RemoveComponent(TComponent* component) {
  auto it = std::find(components_.begin(), components_.end(), component);
  if (it == components_.end()) return;
  components_.erase(it);
  component->owner_ = nullptr;
  Notification(component, TOperation::opRemove);
  // A notified component may remove others; walk a copy.
  const std::vector<TComponent*> others = components_;
  for (TComponent* other : others) {
    if (std::find(components_.begin(), components_.end(), other) != components_.end()) {
      other->Notification(component, TOperation::opRemove);
    }
  }
}

}  // namespace platform
