#include "game/frame/AppStates.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/frame/Game.h"
#include "game/frame/GameManager.h"
#include "game/frame/StateManager.h"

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

}  // namespace plumwick
