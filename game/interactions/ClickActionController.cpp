/*
 * Turns an accepted press straight into a run, and logs each hint request before placing the hint
 * object.
 */
#include "game/interactions/ClickActionController.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace plumwick {

void ClickActionController::OnTouchDown() {
  if (!_started) StartActions();
}

void ClickActionController::ShowNotify(engine::Animator* notify) {
  engine::Log::Info("ShowNotify = " + Owner().Name());
  if (!notify) return;  // a level without a hint object still plays
  notify->GetTransform().SetPosition(GetTransform().Position());
  // Time 0 replays the hint from its start, even if it was already showing.
  notify->Play(notifyAnimName, -1, 0);
}

}  // namespace plumwick

ENGINE_REGISTER_COMPONENT(plumwick::ClickActionController, "ClickActionController")
