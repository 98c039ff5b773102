#include "engine/ui/UiMethods.h"

namespace engine {

const char* UiArgumentKindName(UiArgumentKind kind) {
  switch (kind) {
    case UiArgumentKind::None: return "nothing";
    case UiArgumentKind::Bool: return "true or false";
    case UiArgumentKind::Int: return "a whole number";
    case UiArgumentKind::Float: return "a number";
    case UiArgumentKind::Text: return "a text";
    case UiArgumentKind::Other: return "another kind of value";
  }
  return "?";
}

// Built on the first call, so registrations made by static initialisers in other source files work
// in whatever order those run.
UiMethodRegistry& UiMethodRegistry::Instance() {
  static UiMethodRegistry registry;
  return registry;
}

const UiMethod* UiMethodRegistry::Find(const Component& component, std::string_view name) const {
  // The most derived registration wins: a page may replace an operation of its base.
  const UiMethod* exact = nullptr;
  const UiMethod* inherited = nullptr;
  for (const auto& m : _methods) {
    if (m->name != name || !m->accepts(component)) continue;
    if (m->type == std::type_index(typeid(component))) exact = m.get();
    else if (!inherited) inherited = m.get();
  }
  return exact ? exact : inherited;
}

}  // namespace engine
