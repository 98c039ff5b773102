#include "game/presentation/ChildLite.h"

#include "engine/core/SceneObject.h"

namespace plumwick {

void ChildLite::OnEnable() {
  if (child) child->Owner().SetActive(true);
}

void ChildLite::OnDisable() {
  if (child) child->Owner().SetActive(false);
}

ENGINE_REGISTER_COMPONENT(ChildLite, "ChildLite")

}  // namespace plumwick
