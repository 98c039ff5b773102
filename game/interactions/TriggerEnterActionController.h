// TriggerEnterActionController: runs its actions when one of the listed colliders begins a 2D
// trigger contact with its scene object. With an empty list nothing starts it.
//
// Scene-file fields: "_stageOrder", "_colliders".
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"
#include "game/interactions/ActionControllerBase.h"

namespace plumwick {

class TriggerEnterActionController : public ActionControllerBase {
 public:
  TriggerEnterActionController();

  void OnTriggerEnter2D(engine::Collider2D* other);

  static void Describe(engine::TypeDescription<TriggerEnterActionController>& t) {
    t.Base<ActionControllerBase>().Field("_colliders", &TriggerEnterActionController::_colliders);
  }

 private:
  std::vector<engine::Ref<engine::Collider2D>> _colliders;
};

}  // namespace plumwick
