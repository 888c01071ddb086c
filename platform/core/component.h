#pragma once
// The component: owner, name, the components it owns, and the removal notification that keeps
// references between components of one owner valid.
//
// Owned components are created with new and belong to their owner, which deletes them when it
// is destroyed. When a component goes away, its owner and every component of that owner are
// told, so that they can drop their references to it.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/rtti.h"

namespace platform {

enum class TOperation { opInsert, opRemove };

class TComponent {
 public:
  explicit TComponent(TComponent* owner);
  virtual ~TComponent();
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  static const ClassInfo classInfo;
  virtual const ClassInfo& Rtti() const { return classInfo; }

  TComponent* Owner() const { return owner_; }
  const std::string& Name() const { return name_; }
  virtual void SetName(const std::string& name);
  std::int32_t Tag() const { return tag_; }
  void SetTag(std::int32_t tag) { tag_ = tag; }

  int ComponentCount() const { return static_cast<int>(components_.size()); }
  TComponent* Components(int index) const { return components_.at(index); }

  // Called once all stored properties of the component have been set.
  virtual void Loaded() {}
  // Calls Loaded on every owned component (in creation order), then on this one.
  void FinishLoading();

 protected:
  // Told about components inserted into or removed from this component's owner.
  virtual void Notification(TComponent* component, TOperation operation);

 private:
  void InsertComponent(TComponent* component);
  void RemoveComponent(TComponent* component);

  TComponent* owner_;
  std::string name_;
  std::int32_t tag_ = 0;
  std::vector<TComponent*> components_;
};

}  // namespace platform
