/*
 * Opens the parents' page once the hold has run its full time.
 */
#include "game/menus/ParentsButton.h"

#include "game/frame/Game.h"
#include "game/menus/MenuRoot.h"

namespace plumwick {

engine::Routine ParentsButton::ShowParentsWindow() {
  // A release during this wait stops the routine, so nothing below runs.
  co_await engine::WaitSeconds(HOLD_SECONDS);
  Game::MenuRoot()->Pages()->Parent()->Open();
  HideProgress();
}

}  // namespace plumwick

ENGINE_REGISTER_COMPONENT(plumwick::ParentsButton, "ParentsButton")
