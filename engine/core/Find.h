// Find: components of a type across the loaded scenes (and the persistent objects).
#pragma once

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace engine {

// Every component of type T, in object creation order; inactive ones only when asked.
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> out;
  for (SceneObject* o : Engine::Current().AllObjects(includeInactive))
    for (const auto& c : o->Components())
      if (c->IsAlive() && (includeInactive || c->Enabled()))
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  for (SceneObject* o : Engine::Current().AllObjects(includeInactive))
    for (const auto& c : o->Components())
      if (c->IsAlive() && (includeInactive || c->Enabled()))
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

}  // namespace engine
