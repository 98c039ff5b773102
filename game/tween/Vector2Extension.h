// Vector2Extension: small 2D vector calculations.
#pragma once

#include "engine/core/Math.h"

namespace plumwick {

class Vector2Extension {
 public:
  // v turned about z by `degrees`, counter-clockwise for positive angles.
  static engine::Vector2 Rotate(engine::Vector2 v, float degrees);
  // u projected onto the line of onNormal; a zero onNormal gives a non-finite result.
  static engine::Vector2 Project(engine::Vector2 u, engine::Vector2 onNormal);
};

}  // namespace plumwick
