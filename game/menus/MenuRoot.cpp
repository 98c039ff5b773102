/*
 * Publishes the menu root for as long as it lives and brings up the first page and the music.
 */
#include "game/menus/MenuRoot.h"

#include "game/audio/MusicManager.h"
#include "game/frame/Game.h"

namespace plumwick {

void MenuRoot::OnCreate() {
  // Registered first, so that code run by opening the page can already find the root.
  Game::Set::MenuRoot(this);
  if (_pages && _pages->ChooseLevel()) _pages->ChooseLevel()->Open();
  if (MusicManager* music = Game::Music()) music->PlayMusic();
}

void MenuRoot::OnStart() { Game::SetCurrentState(States::Menu); }

void MenuRoot::OnDestroy() {
  // Clears only its own registration; a root registered since then stays.
  if (Game::MenuRoot() == this) Game::Set::MenuRoot(nullptr);
}

}  // namespace plumwick

ENGINE_REGISTER_COMPONENT(plumwick::MenuRoot, "MenuRoot")
