// ActionAttachObject: makes one object a child of another where it stands, so that it moves with
// its new parent from now on; finishes at once.
// Scene-file fields: "delay", "attachedObject", "parentObject".
#pragma once

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "game/interactions/ActionBase.h"

namespace plumwick {

class ActionAttachObject : public ActionBase {
 public:
  engine::Ref<engine::SceneObject> attachedObject;
  engine::Ref<engine::SceneObject> parentObject;

  static void Describe(engine::TypeDescription<ActionAttachObject>& t) {
    t.Base<ActionBase>()
        .Field("attachedObject", &ActionAttachObject::attachedObject)
        .Field("parentObject", &ActionAttachObject::parentObject);
  }

 protected:
  void DoAction() override;
};

}  // namespace plumwick
