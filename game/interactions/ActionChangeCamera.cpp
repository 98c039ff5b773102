#include "game/interactions/ActionChangeCamera.h"

#include "game/frame/Game.h"
#include "game/level/SpaceRoot.h"

namespace plumwick {

void ActionChangeCamera::DoAction() {
  plumwick::Game::SpaceRoot()->ChangeActiveCamera(_camera.Get(), _disablePrev);
  Finish(0);
}

ENGINE_REGISTER_COMPONENT(ActionChangeCamera, "ActionChangeCamera")

}  // namespace plumwick
