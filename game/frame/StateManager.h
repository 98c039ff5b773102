// StateManager: holds the current application state and switches between states, logging each
// switch. State objects are made anew for every switch and shared so that passing the current
// one again can be recognised (and ignored).
#pragma once

#include <memory>

#include "game/frame/States.h"

namespace plumwick {

class MenuState;
class GameState;

class StateManager {
 public:
  // Makes a new initializing state current and activates it (no switching line is logged).
  void Init();
  void SetActiveState(std::shared_ptr<IState> newState);
  void Update();

  IState* CurrentState() const { return _currentState.get(); }
  plumwick::MenuState* MenuState() const;
  plumwick::GameState* GameState() const;
  bool IsMenuState() const { return _currentState && _currentState->Type() == States::Menu; }
  bool IsSpaceState() const { return _currentState && _currentState->Type() == States::Game; }

 private:
  std::shared_ptr<IState> _currentState;
};

}  // namespace plumwick
