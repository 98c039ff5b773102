#include "game/input/InputInteraction.h"

#include "game/frame/EventManager.h"
#include "game/frame/Game.h"
#include "game/frame/Scope.h"
#include "game/input/InputHit.h"
#include "game/input/InputManager.h"

namespace plumwick {

using EventSystem::EventHandler;
using EventSystem::Scope;

void CommonInteraction::Active() {
  EventSystem::EventManager* events = Game::Events();
  events->Register(kOnInputDown, EventHandler::Of(this, &CommonInteraction::OnInputDown), Scope::INPUT);
  events->Register(kOnInputUp, EventHandler::Of(this, &CommonInteraction::OnInputUp), Scope::INPUT);
  events->Register(kOnInputClick, EventHandler::Of(this, &CommonInteraction::OnInputClick), Scope::INPUT);
}

void CommonInteraction::Deactive() {
  // A gesture under way ends while its release can still reach the object (a drag lets go, a
  // rub stops its sound), rather than staying stuck until the input comes back.
  InputManager::EndAllGestures();
  EventSystem::EventManager* events = Game::Events();
  events->Unregister(kOnInputDown, EventHandler::Of(this, &CommonInteraction::OnInputDown), Scope::INPUT);
  events->Unregister(kOnInputUp, EventHandler::Of(this, &CommonInteraction::OnInputUp), Scope::INPUT);
  events->Unregister(kOnInputClick, EventHandler::Of(this, &CommonInteraction::OnInputClick), Scope::INPUT);
}

void CommonInteraction::OnInputDown(engine::Object*, EventSystem::EventArgs* args) {
  // The cast gives null for a null or foreign payload, and a press over empty space carries a null
  // Object; neither is passed on.
  auto* input = dynamic_cast<InputEventArgs*>(args);
  if (input && input->Object) input->Object->SendMessage(kOnInputDown, input->InputHit);
}

void CommonInteraction::OnInputUp(engine::Object*, EventSystem::EventArgs* args) {
  // Object is what the press began on, so a controller also hears the release of a touch that slid
  // off it.
  auto* input = dynamic_cast<InputEventArgs*>(args);
  if (input && input->Object) input->Object->SendMessage(kOnInputUp, input->InputHit);
}

void CommonInteraction::OnInputClick(engine::Object*, EventSystem::EventArgs* args) {
  // The input manager sends clicks only about an object that still exists.
  auto* input = dynamic_cast<InputEventArgs*>(args);
  if (input && input->Object) input->Object->SendMessage(kOnInputClick, input->InputHit);
}

}  // namespace plumwick
