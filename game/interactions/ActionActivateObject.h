// ActionActivateObject: shows (activate) or hides a scene object; finishes at once.
// Scene-file fields: "delay", "activate", "target".
#pragma once

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "game/interactions/ActionBase.h"

namespace plumwick {

class ActionActivateObject : public ActionBase {
 public:
  bool activate = true;
  engine::Ref<engine::SceneObject> target;

  static void Describe(engine::TypeDescription<ActionActivateObject>& t) {
    t.Base<ActionBase>().Field("activate", &ActionActivateObject::activate).Field("target", &ActionActivateObject::target);
  }

 protected:
  void DoAction() override;
};

}  // namespace plumwick
