// DamageActionController: runs its actions once the damage handed to OnDamage adds up to _damage.
// Scene content wires OnDamage to whatever event should count.
//
// Scene-file fields: "_stageOrder", "_damage".
#pragma once

#include "game/interactions/ActionControllerBase.h"

namespace plumwick {

class DamageActionController : public ActionControllerBase {
 public:
  // The hint: a hand tapping the controller.
  bool HasNotify() override { return true; }
  void ShowNotify(engine::Animator* notifyObject) override;
  void OnDamage(float damage);
  float Damage() const { return _damage; }

  static void Describe(engine::TypeDescription<DamageActionController>& t) {
    t.Base<ActionControllerBase>().Field("_damage", &DamageActionController::_damage);
  }

 private:
  float _damage = 10;
};

}  // namespace plumwick
