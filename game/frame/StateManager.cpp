/*
 * Drives the application through one current state at a time: Init sets the first, SetActiveState
 * replaces it, and Update forwards to it. Init must come before the first switch, which otherwise
 * throws.
 */
#include "game/frame/StateManager.h"

#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "game/frame/AppStates.h"

namespace plumwick {

const char* StateName(States state) {
  switch (state) {
    case States::Initializing: return "Initializing";
    case States::Logo: return "Logo";
    case States::Menu: return "Menu";
    case States::Game: return "Game";
    case States::Dummy: return "Dummy";
  }
  return "Dummy";
}

void StateManager::Init() {
  _currentState = std::make_shared<InitializingState>();
  _currentState->Active();
}

void StateManager::SetActiveState(std::shared_ptr<IState> newState) {
  if (newState == _currentState) return;
  if (!_currentState) throw std::logic_error("SetActiveState before Init: there is no current state");
  engine::Log::Notice(std::string("Switching state from ") + StateName(_currentState->Type()) + " to " +
                      StateName(newState->Type()));
  // The old state is still the current one while its Deactive runs.
  _currentState->Deactive();
  // Keep the old state alive until its switch is over: its Active may still be on the stack.
  std::shared_ptr<IState> previous = std::move(_currentState);
  // Stored before Active is called, so the new state already finds itself current there and may
  // itself request another switch.
  _currentState = std::move(newState);
  _currentState->Active();
}

void StateManager::Update() {
  if (_currentState) _currentState->Update();
}

plumwick::MenuState* StateManager::MenuState() const {
  // Null when the current state is of another type or there is none yet.
  return dynamic_cast<plumwick::MenuState*>(_currentState.get());
}

plumwick::GameState* StateManager::GameState() const {
  return dynamic_cast<plumwick::GameState*>(_currentState.get());
}

}  // namespace plumwick
