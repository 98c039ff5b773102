// ActionActivateActions: shows (or hides) the scene objects of every interaction controller on a
// holder and below it, except its own object; finishes at once. This is how a run brings further
// controllers, with their actions, into the picture.
// Scene-file fields: "delay", "_activate", "_holder".
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/interactions/ActionBase.h"

namespace plumwick {

class ActionActivateActions : public ActionBase {
 public:
  static void Describe(engine::TypeDescription<ActionActivateActions>& t) {
    t.Base<ActionBase>()
        .Field("_activate", &ActionActivateActions::_activate)
        .Field("_holder", &ActionActivateActions::_holder);
  }

 protected:
  void DoAction() override;

 private:
  bool _activate = true;
  engine::Ref<engine::Transform> _holder;
};

}  // namespace plumwick
