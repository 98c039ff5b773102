// CollideActionController: runs its actions when a 2D collision begins on its scene object (or is
// relayed to it by a CollideDispatcher), optionally only with listed bodies and only above a
// relative speed.
//
// Scene-file fields: "_stageOrder", "_force" (0 = any speed), "_colliders" (empty = any body).
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "game/interactions/ActionControllerBase.h"

namespace plumwick {

class CollideActionController : public ActionControllerBase {
 public:
  CollideActionController();

  void OnCollisionEnter2D(const engine::Collision2D& collision);

  static void Describe(engine::TypeDescription<CollideActionController>& t) {
    t.Base<ActionControllerBase>()
        .Field("_force", &CollideActionController::_force)
        .Field("_colliders", &CollideActionController::_colliders);
  }

 private:
  float _force = 0;
  std::vector<engine::Ref<engine::Collider2D>> _colliders;
};

}  // namespace plumwick
