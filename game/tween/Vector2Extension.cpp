/*
 * Rotates and projects 2D vectors without keeping any state.
 */
#include "game/tween/Vector2Extension.h"

namespace plumwick {

engine::Vector2 Vector2Extension::Rotate(engine::Vector2 v, float degrees) {
  float sine = 0, cosine = 1;
  engine::SinCosDegrees(degrees, sine, cosine);  // exact at quarter turns
  return {v.x * cosine - v.y * sine, v.x * sine + v.y * cosine};
}

engine::Vector2 Vector2Extension::Project(engine::Vector2 u, engine::Vector2 onNormal) {
  // For u (3, 4) and onNormal (2, 0) the factor is 6 / 4 = 1.5, giving (3, 0).
  return onNormal * (engine::Vector2::Dot(u, onNormal) / onNormal.SqrMagnitude());
}

}  // namespace plumwick
