/*
 * Stores the component types and finds them by name or by C++ type. Registration runs from static
 * initialisers, so the registry is built at its first use, whichever source file comes first.
 */
#include "engine/core/ComponentRegistry.h"

#include <stdexcept>

namespace engine {

const FieldInfo* ComponentType::FindField(std::string_view field) const {
  for (const FieldInfo& f : fields)
    if (f.name == field) return &f;
  return nullptr;
}

ComponentRegistry& ComponentRegistry::Instance() {
  static ComponentRegistry registry;
  return registry;
}

void ComponentRegistry::Add(ComponentType type) {
  // Checked before anything is stored. Thrown from a static initialiser, this ends the program at
  // start-up.
  if (byName_.count(type.name)) throw std::logic_error("Component type registered twice: " + type.name);
  // Each type lives in its own allocation, so the pointers in both maps stay valid when types_
  // grows.
  auto owned = std::make_unique<ComponentType>(std::move(type));
  byName_[owned->name] = owned.get();
  byType_[owned->type] = owned.get();
  types_.push_back(std::move(owned));
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

std::vector<std::string> ComponentRegistry::Names() const {
  std::vector<std::string> names;
  for (const auto& t : types_) names.push_back(t->name);
  return names;
}

}  // namespace engine
