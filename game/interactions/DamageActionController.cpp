#include "game/interactions/DamageActionController.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/UiMethods.h"

namespace plumwick {

void DamageActionController::OnDamage(float damage) {
  _damage -= damage;
  if (_damage <= 0) StartActions();
}

}  // namespace plumwick

ENGINE_REGISTER_COMPONENT(plumwick::DamageActionController, "DamageActionController")
// Scene content counts the damage: a clip event, a button or a pointer trigger calls it with an amount.
ENGINE_REGISTER_UI_METHOD(plumwick::DamageActionController, "OnDamage", &plumwick::DamageActionController::OnDamage)
