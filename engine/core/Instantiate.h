// Instantiate: clones a template (or any scene object) and hands back the copy of the given
// component or object. The copy's OnCreate and OnEnable have run when it returns.
#pragma once

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace engine {

inline SceneObject* Instantiate(const SceneObject& original, Transform* parent = nullptr, bool worldPositionStays = false) {
  return Engine::Current().Clone(original, parent, worldPositionStays);
}

// The clone of `component`'s object, as the component at the same place in the copy.
template <class T>
T* Instantiate(const T& component, Transform* parent = nullptr, bool worldPositionStays = false) {
  const SceneObject& original = component.Owner();
  size_t index = 0;
  for (const auto& c : original.Components()) {
    if (c.get() == &component) break;
    if (c->IsAlive()) ++index;
  }
  SceneObject* copy = Instantiate(original, parent, worldPositionStays);
  size_t live = 0;
  for (const auto& c : copy->Components()) {
    if (!c->IsAlive()) continue;
    if (live++ == index) return dynamic_cast<T*>(c.get());
  }
  throw std::logic_error("The clone lost a component of \"" + original.Name() + "\"");
}

}  // namespace engine
