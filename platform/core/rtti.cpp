/*
 * Finds a property by name in the static class tables and defines the shared type descriptors
 * those tables point to. The search follows parent links until a class has none.
 */
#include "platform/core/rtti.h"

#include <cctype>
#include <cstring>
#include <limits>

namespace platform {

namespace {

bool SameName(const char* a, std::string_view b) {
  // Equal lengths keep the index below inside both strings.
  if (std::strlen(a) != b.size()) return false;
  for (std::size_t i = 0; i < b.size(); ++i) {
    // The cast matters because tolower is undefined for negative char values other than EOF.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

}  // namespace

const PropInfo* FindPropInfo(const ClassInfo& cls, std::string_view name) {
  for (const ClassInfo* c = &cls; c != nullptr; c = c->parent) {
    for (const PropInfo& p : c->properties) {
      // The first match wins, so a property redeclared in a derived class hides its parent's
      // entry.
      if (SameName(p.name, name)) return &p;
    }
  }
  return nullptr;
}

namespace types {
const TypeInfo Integer{"Integer", TypeKind::Integer, kMin, kMax};
const TypeInfo Boolean{"Boolean", TypeKind::Enumeration, 0, 1};
const TypeInfo Caption{"TCaption", TypeKind::String, 0, 0};
const TypeInfo String{"string", TypeKind::String, 0, 0};
const TypeInfo Component{"TComponent", TypeKind::Class, 0, 0};
const TypeInfo NotifyEvent{"TNotifyEvent", TypeKind::Method, 0, 0};
}  // namespace types

}  // namespace platform
