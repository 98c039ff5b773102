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
  if (_byName.count(type.name)) throw std::logic_error("Component type registered twice: " + type.name);
  auto owned = std::make_unique<ComponentType>(std::move(type));
  _byName[owned->name] = owned.get();
  _byType[owned->type] = owned.get();
  _types.push_back(std::move(owned));
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
  auto it = _byName.find(std::string(name));
  return it == _byName.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
  auto it = _byType.find(type);
  return it == _byType.end() ? nullptr : it->second;
}

std::vector<std::string> ComponentRegistry::Names() const {
  std::vector<std::string> names;
  for (const auto& t : _types) names.push_back(t->name);
  return names;
}

}  // namespace engine
