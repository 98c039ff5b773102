/*
 * Walks from the object up through its parents and stops at the first live, enabled component that
 * reports ambient motion; nothing is cached, so component changes count at the next call.
 */
#include "engine/render/AmbientMotion.h"

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace engine {

bool MovesAmbientlyItself(const SceneObject& object) {
  for (const auto& c : object.Components())
    if (c->IsAlive() && c->IsActiveAndEnabled() && c->MovesAmbiently()) return true;
  return false;
}

bool InAmbientMotion(const SceneObject& object) {
  for (const Transform* t = &object.GetTransform(); t; t = t->Parent())
    if (MovesAmbientlyItself(t->Owner())) return true;
  return false;
}

}  // namespace engine
