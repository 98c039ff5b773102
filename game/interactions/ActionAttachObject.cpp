#include "game/interactions/ActionAttachObject.h"

#include "engine/core/Transform.h"

namespace plumwick {

void ActionAttachObject::DoAction() {
  engine::Transform& moved = attachedObject->GetTransform();
  // Read before SetParent and written back after it, so the new parent's transform cannot shift
  // the object.
  engine::Vector3 position = moved.Position();
  moved.SetParent(&parentObject->GetTransform());
  moved.SetPosition(position);
  Finish(0);
}

ENGINE_REGISTER_COMPONENT(ActionAttachObject, "ActionAttachObject")

}  // namespace plumwick
