#include "game/interactions/ActionActivateParticle.h"

namespace plumwick {

void ActionActivateParticle::DoAction() {
  if (target) {
    if (activate) target->Play();
    else target->Stop();
  }
  // Reached without a target too, or the controller's run would never end.
  Finish(0);
}

ENGINE_REGISTER_COMPONENT(ActionActivateParticle, "ActionActivateParticle")

}  // namespace plumwick
