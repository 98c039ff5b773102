/*
 * Offers the two ways out of the pause screen: to the menu, or back into the level. Both let the
 * clock run again before anything else.
 */
#include "game/level/PauseUI.h"

#include <memory>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/ui/UiMethods.h"
#include "game/frame/AppStates.h"
#include "game/frame/Game.h"
#include "game/frame/StateManager.h"
#include "game/level/SpaceRoot.h"

namespace plumwick {

void PauseUI::OnBack() {
  // The time scale belongs to the engine and not to the level, so a scale of 0 would follow the
  // child into the menu.
  engine::Time::SetTimeScale(1);
  Game::States()->SetActiveState(std::make_shared<MenuState>(true));
}

void PauseUI::OnUnPause() {
  engine::Time::SetTimeScale(1);
  if (SpaceRoot* root = Game::SpaceRoot()) root->UnPause();
}

}  // namespace plumwick

ENGINE_REGISTER_COMPONENT(plumwick::PauseUI, "PauseUI")
ENGINE_REGISTER_UI_METHOD(plumwick::PauseUI, "OnBack", &plumwick::PauseUI::OnBack)
ENGINE_REGISTER_UI_METHOD(plumwick::PauseUI, "OnUnPause", &plumwick::PauseUI::OnUnPause)
