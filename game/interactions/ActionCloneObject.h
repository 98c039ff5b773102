// ActionCloneObject: clones an object, without a parent, at the world position and rotation of a
// target and shows the clone, if an object to clone is set; finishes at once.
// Scene-file fields: "delay", "_clone", "_targetPosition".
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/interactions/ActionBase.h"

namespace plumwick {

class ActionCloneObject : public ActionBase {
 public:
  static void Describe(engine::TypeDescription<ActionCloneObject>& t) {
    t.Base<ActionBase>()
        .Field("_clone", &ActionCloneObject::_clone)
        .Field("_targetPosition", &ActionCloneObject::_targetPosition);
  }

 protected:
  void DoAction() override;

 private:
  engine::Ref<engine::Transform> _clone;
  engine::Ref<engine::Transform> _targetPosition;
};

}  // namespace plumwick
