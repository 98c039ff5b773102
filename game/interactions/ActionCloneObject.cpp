#include "game/interactions/ActionCloneObject.h"

#include "engine/core/Instantiate.h"
#include "engine/core/SceneObject.h"

namespace plumwick {

void ActionCloneObject::DoAction() {
  if (_clone) {
    engine::SceneObject* copy = engine::Instantiate(_clone->Owner());
    copy->GetTransform().SetPosition(_targetPosition->Position());
    copy->GetTransform().SetRotation(_targetPosition->Rotation());
    // Shows the copy even if the original is kept hidden as a template.
    copy->SetActive(true);
  }
  Finish(0);
}

ENGINE_REGISTER_COMPONENT(ActionCloneObject, "ActionCloneObject")

}  // namespace plumwick
