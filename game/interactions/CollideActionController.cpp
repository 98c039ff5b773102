#include "game/interactions/CollideActionController.h"

#include <algorithm>

namespace plumwick {

CollideActionController::CollideActionController() {
  ListenMessage<engine::Collision2D>("OnCollisionEnter2D",
                                     [this](const engine::Collision2D& c) { OnCollisionEnter2D(c); });
}

void CollideActionController::OnCollisionEnter2D(const engine::Collision2D& collision) {
  // Whether the controller is awake is not looked at: a sleeping one has its collider off.
  if (_started) return;
  if (!_colliders.empty() &&
      std::none_of(_colliders.begin(), _colliders.end(),
                   [&](const engine::Ref<engine::Collider2D>& c) { return c && c.Get() == collision.collider; }))
    return;
  engine::Vector2 v = collision.relativeVelocity;
  if (_force == 0 || v.x * v.x + v.y * v.y >= _force * _force) StartActions();
}

}  // namespace plumwick

ENGINE_REGISTER_COMPONENT(plumwick::CollideActionController, "CollideActionController")
