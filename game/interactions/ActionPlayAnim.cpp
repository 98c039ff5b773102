#include "game/interactions/ActionPlayAnim.h"

namespace plumwick {

void ActionPlayAnim::DoAction() { animator->Play(stateName, -1, 0); }

void ActionPlayAnim::DoUpdate() {
  if (animator->GetCurrentAnimatorStateInfo(0).normalizedTime >= 1) Finish(0);
}

ENGINE_REGISTER_COMPONENT(ActionPlayAnim, "ActionPlayAnim")

}  // namespace plumwick
