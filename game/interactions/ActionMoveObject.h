// ActionMoveObject: moves an object in x and y to where a target stands when the action starts,
// easing in, over _moveTime seconds; finishes _moveTime seconds after it started.
// Scene-file fields: "delay", "_moved", "_target", "_moveTime".
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/interactions/ActionBase.h"
#include "game/tween/Tween.h"

namespace plumwick {

class ActionMoveObject : public ActionBase {
 public:
  static void Describe(engine::TypeDescription<ActionMoveObject>& t) {
    t.Base<ActionBase>()
        .Field("_moved", &ActionMoveObject::_moved)
        .Field("_target", &ActionMoveObject::_target)
        .Field("_moveTime", &ActionMoveObject::_moveTime);
  }

 protected:
  void DoUpdate() override;
  float GetPlayTimeInternal() override { return _moveTime; }
  void DoAction() override;

 private:
  engine::Ref<engine::Transform> _moved;
  engine::Ref<engine::Transform> _target;
  float _moveTime = 1;
  plumwick::Tween _tween;
};

}  // namespace plumwick
