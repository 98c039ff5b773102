#include "game/interactions/ActionActivateActions.h"

#include "engine/core/SceneObject.h"
#include "game/interactions/ActionControllerBase.h"

namespace plumwick {

void ActionActivateActions::DoAction() {
  // The argument true includes inactive objects, without which hidden controllers would not be
  // found and shown.
  for (plumwick::ActionControllerBase* controller :
       _holder->Owner().GetComponentsInChildren<plumwick::ActionControllerBase>(true))
    if (&controller->Owner() != &Owner()) controller->Owner().SetActive(_activate);
  Finish(0);
}

ENGINE_REGISTER_COMPONENT(ActionActivateActions, "ActionActivateActions")

}  // namespace plumwick
