/*
 * Listens for the trigger-enter message and starts the actions when the other collider is in the
 * configured list.
 */
#include "game/interactions/TriggerEnterActionController.h"

#include <algorithm>

namespace plumwick {

TriggerEnterActionController::TriggerEnterActionController() {
  ListenMessage<engine::Collider2D*>("OnTriggerEnter2D", [this](engine::Collider2D* other) { OnTriggerEnter2D(other); });
}

void TriggerEnterActionController::OnTriggerEnter2D(engine::Collider2D* other) {
  // Without the null check, a null collider could match an empty handle in the list.
  if (_started || !other) return;
  if (std::any_of(_colliders.begin(), _colliders.end(),
                  [other](const engine::Ref<engine::Collider2D>& c) { return c.Get() == other; }))
    StartActions();
}

}  // namespace plumwick

ENGINE_REGISTER_COMPONENT(plumwick::TriggerEnterActionController, "TriggerEnterActionController")
