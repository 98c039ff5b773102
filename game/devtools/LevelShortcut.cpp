/*
 * Waits, frame by frame, until the menu state is current, its root exists and no scene is loading,
 * then starts the requested level once. A live level chooser is tried first, through its
 * registered UI method; StartLevel does the work here only when none was found.
 */
#include "game/devtools/LevelShortcut.h"

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiMethods.h"
#include "game/audio/MusicManager.h"
#include "game/frame/AppStates.h"
#include "game/frame/Game.h"
#include "game/frame/GameManager.h"
#include "game/frame/StateManager.h"
#include "game/frame/UserPref.h"

namespace plumwick {
namespace {

// The level chooser's operation that an icon's tap calls, bound by name as the icons bind it.
bool AskChooser(int32_t level) {
  for (engine::SceneObject* object : engine::Engine::Current().AllObjects(true))
    for (const auto& component : object->Components()) {
      if (!component->IsAlive() || component->TypeName() != "ChooseLevelPage") continue;
      const engine::UiMethod* choose = engine::UiMethodRegistry::Instance().Find(*component, "OnChooseLevel");
      if (!choose) continue;
      choose->call(*component, engine::UiArgument(static_cast<int>(level)));
      // The first chooser that has the method ends the search. True means the call was made, not
      // that the level has started.
      return true;
    }
  return false;
}

}  // namespace

LevelShortcut* LevelShortcut::Install(int32_t level) {
  auto owned = std::make_unique<LevelShortcut>(level);
  // Taken before the move, which leaves owned null. The engine owns the object, so callers must
  // not delete it.
  LevelShortcut* raw = owned.get();
  engine::Engine::Current().AdoptSystem(std::move(owned));
  return raw;
}

void LevelShortcut::EndFrame() {
  if (_done || !Game::Initialized()) return;
  StateManager* states = Game::States();
  GameManager* manager = Game::Manager();
  if (!states || !states->IsMenuState() || !Game::MenuRoot() || !manager || manager->IsSceneLoading()) return;
  // Set before the start is tried, so later frames return early whatever the outcome.
  _done = true;
  engine::Log::Info("[LevelShortcut] Starting level " + std::to_string(_level) + " from the menu");
  if (!AskChooser(_level)) StartLevel();
}

void LevelShortcut::StartLevel() {
  Game::UserPref()->Data().levelRectPosition = static_cast<float>(_level);
  Game::UserPref()->Save();
  Game::States()->SetActiveState(std::make_shared<GameState>(_level));
  if (MusicManager* music = Game::Music(); music && music->IsMusicPlaying()) music->StopMusic();
}

}  // namespace plumwick
