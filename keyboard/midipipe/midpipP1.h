#pragma once
// Parameter roles: a pipe component describes each adjustable parameter as a named role with a
// value range, one small role object per parameter, owned by the component.

#include <cstdint>
#include <string>

#include "platform/core/component.h"
#include "platform/core/rtti.h"

namespace midipipe {

class TgMpParamAdaptor : public platform::TComponent {
 public:
  // Derived classes call Init() at the end of their constructors (the type range they report
  // is only known there).
  explicit TgMpParamAdaptor(platform::TComponent* owner);

  const std::string& TypeName() const { return typeName_; }
  const std::string& RoleName() const { return roleName_; }
  std::int32_t RoleMin() const { return roleMin_; }
  std::int32_t RoleMax() const { return roleMax_; }

  virtual void SetRoleName(const std::string& name);
  virtual std::int32_t TypeMax() const = 0;
  virtual std::int32_t TypeMin() const = 0;
  virtual void SetRoleRange(std::int32_t min, std::int32_t max);
  virtual void SetValue(std::int32_t value);
  virtual void StoreValue(std::int32_t value) = 0;
  virtual std::int32_t GetValue() const = 0;

 protected:
  void Init();

  std::string typeName_ = "unknown";
  std::string roleName_;
  std::int32_t roleMin_ = 0;
  std::int32_t roleMax_ = 0;
};

// Binds a role to a published integer property of its owner.
class TgMpPropertyAdaptor : public TgMpParamAdaptor {
 public:
  explicit TgMpPropertyAdaptor(platform::TComponent* owner);

  const platform::PropInfo* PropInfo() const { return propInfo_; }

  void SetRoleName(const std::string& name) override;
  std::int32_t TypeMax() const override;
  std::int32_t TypeMin() const override;
  void StoreValue(std::int32_t value) override;
  std::int32_t GetValue() const override;

 private:
  const platform::PropInfo* propInfo_ = nullptr;
};

}  // namespace midipipe
