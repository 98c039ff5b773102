// Circle: one circle of a rotation puzzle. A press on it asks its puzzle (the first
// RotateCirclesController on its parent object or below) for a quarter turn. Its object needs a
// 2D collider the input manager can hit.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace plumwick {

class RotateCirclesController;

class Circle : public engine::Component {
 public:
  Circle();

  // The puzzle it belongs to: searched on the parent's active subtree; nullptr without a parent.
  RotateCirclesController* Controller() const;
};

}  // namespace plumwick
