#include "game/interactions/ClickActionController.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/interactions/Baloon.h"
#include "game/interactions/HintHand.h"

namespace plumwick {

void ClickActionController::OnTouchDown() {
  if (!_started) StartActions();
}

bool ClickActionController::HasNotify() {
  const Baloon* balloon = GetComponent<Baloon>();
  return !balloon || !balloon->clicked;
}

void ClickActionController::ShowNotify(engine::Animator* notify) {
  engine::Log::Info("ShowNotify = " + Owner().Name());
  if (const Baloon* balloon = GetComponent<Baloon>()) {
    HintHand::Tap(notify, TouchCenter(), balloon->speed);
    return;
  }
  HintHand::Tap(notify, GetTransform().Position());
}

}  // namespace plumwick

ENGINE_REGISTER_COMPONENT(plumwick::ClickActionController, "ClickActionController")
