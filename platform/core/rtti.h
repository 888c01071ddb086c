#pragma once
// Run-time property information: each class that publishes properties describes them in a
// small static table, and a lookup by name walks the class chain from the most derived class
// up, as the component streaming system of the window library does.

#include <cstdint>
#include <span>
#include <string_view>

namespace platform {

class TComponent;

enum class TypeKind { Integer, Enumeration, String, Class, Method };

struct TypeInfo {
  const char* name;
  TypeKind kind;
  std::int32_t minValue;  // declared range; meaningful for Integer only
  std::int32_t maxValue;
};

struct PropInfo {
  const char* name;
  const TypeInfo* type;
  // Accessors of ordinal properties; null for the other kinds.
  std::int32_t (*getOrd)(const TComponent&);
  void (*setOrd)(TComponent&, std::int32_t);
};

struct ClassInfo {
  const char* name;
  const ClassInfo* parent;
  std::span<const PropInfo> properties;
};

// Property names match regardless of case, like the window library's own lookup.
const PropInfo* FindPropInfo(const ClassInfo& cls, std::string_view name);

namespace types {
extern const TypeInfo Integer;
extern const TypeInfo Boolean;
extern const TypeInfo Caption;
extern const TypeInfo String;
extern const TypeInfo Component;
extern const TypeInfo NotifyEvent;
}  // namespace types

}  // namespace platform
