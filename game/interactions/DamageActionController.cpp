#include "game/interactions/DamageActionController.h"

#include "engine/core/ComponentRegistry.h"

namespace plumwick {

void DamageActionController::OnDamage(float damage) {
  _damage -= damage;
  if (_damage <= 0) StartActions();
}

}  // namespace plumwick

ENGINE_REGISTER_COMPONENT(plumwick::DamageActionController, "DamageActionController")
