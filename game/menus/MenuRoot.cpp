#include "game/menus/MenuRoot.h"

#include "engine/core/ComponentRegistry.h"
#include "game/audio/MusicManager.h"
#include "game/frame/Game.h"

namespace plumwick {

void MenuRoot::OnCreate() {
  Game::Set::MenuRoot(this);
  if (MusicManager* music = Game::Music()) music->PlayMusic();
}

void MenuRoot::OnDestroy() {
  Game::Set::MenuRoot(nullptr);
}

}  // namespace plumwick

ENGINE_REGISTER_COMPONENT(plumwick::MenuRoot, "MenuRoot")
