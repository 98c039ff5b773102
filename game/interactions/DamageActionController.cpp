#include "game/interactions/DamageActionController.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/UiMethods.h"
#include "game/interactions/HintHand.h"

namespace plumwick {

void DamageActionController::ShowNotify(engine::Animator* notifyObject) { HintHand::Tap(notifyObject, TouchCenter()); }

void DamageActionController::OnDamage(float damage) {
  _damage -= damage;
  if (_damage <= 0) StartActions();
}

}  // namespace plumwick

ENGINE_REGISTER_COMPONENT(plumwick::DamageActionController, "DamageActionController")
// Scene content counts the damage through bound calls: a clip event, or an InputClickEvent's onClick.
ENGINE_REGISTER_UI_METHOD(plumwick::DamageActionController, "OnDamage", &plumwick::DamageActionController::OnDamage)
