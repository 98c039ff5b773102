/*
 * Passes a press to the controller found through the parent, handing over itself to show which
 * circle was hit.
 */
#include "game/interactions/Circle.h"

#include "engine/core/SceneObject.h"
#include "game/input/InputHit.h"
#include "game/interactions/RotateCirclesController.h"

namespace plumwick {

Circle::Circle() {
  ListenMessage(kOnInputDown, [this](const std::any&) {
    // Looked up again at each press; if no controller is found, the press does nothing.
    if (RotateCirclesController* controller = Controller()) controller->OnCircleClick(this);
  });
}

RotateCirclesController* Circle::Controller() const {
  engine::Transform* parent = GetTransform().Parent();
  return parent ? parent->Owner().GetComponentInChildren<RotateCirclesController>(false) : nullptr;
}

}  // namespace plumwick

ENGINE_REGISTER_COMPONENT(plumwick::Circle, "Circle")
