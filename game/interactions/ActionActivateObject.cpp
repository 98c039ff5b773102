#include "game/interactions/ActionActivateObject.h"

namespace plumwick {

void ActionActivateObject::DoAction() {
  target->SetActive(activate);
  Finish(0);
}

ENGINE_REGISTER_COMPONENT(ActionActivateObject, "ActionActivateObject")

}  // namespace plumwick
