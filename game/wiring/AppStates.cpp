#include "game/frame/AppStates.h"

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/frame/Game.h"
#include "game/frame/GameManager.h"
#include "game/frame/StateManager.h"
#include "game/level/SpaceRoot.h"

namespace plumwick {

void InitializingState::Active() {
  engine::Scene* active = engine::Engine::Current().Scenes().GetActiveScene();
  if (!active || active->Name() != StateName(States::Initializing))
    Game::Manager()->LoadScene(States::Initializing, PreloaderType::None);
  Game::States()->SetActiveState(std::make_shared<LogoState>());
}

void LogoState::Active() { Game::Manager()->LoadScene(States::Logo, PreloaderType::None); }

void MenuState::Active() {
  Game::Manager()->LoadScene(States::Menu, _showPreloading ? PreloaderType::Main : PreloaderType::None);
}

void GameState::Active() {
  const int32_t level = _curLevel;
  Game::Manager()->LoadScene(States::Game, PreloaderType::Main, [level]() -> engine::Routine {
    return SetUpLevel(level);
  });
}

engine::Routine GameState::SetUpLevel(int32_t level) {
  // The game scene has just been loaded; its level host registered itself when it was created.
  SpaceRoot* root = Game::SpaceRoot();
  if (!root) {
    engine::Log::Error("The scene \"Game\" has no SpaceRoot: level " + std::to_string(level) + " cannot start");
    co_return;
  }
  co_await root->SetLevel(level);
}

}  // namespace plumwick
