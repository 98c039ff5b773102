/*
 * Registers itself with the game when it is created, then waits out the show time in a coroutine
 * and activates a new menu state.
 */
#include "game/frame/LogoRoot.h"

#include <memory>

#include "game/frame/AppStates.h"
#include "game/frame/Game.h"
#include "game/frame/StateManager.h"

namespace plumwick {

void LogoRoot::OnCreate() {
  Game::Set::LogoRoot(this);
  StartRoutine(Show());
}

engine::Routine LogoRoot::Show() {
  co_await engine::WaitSeconds(_showTime);
  Game::States()->SetActiveState(std::make_shared<MenuState>(true));
}

}  // namespace plumwick

ENGINE_REGISTER_COMPONENT(plumwick::LogoRoot, "LogoRoot")
