#include "game/frame/GameManager.h"

#include <algorithm>
#include <exception>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/LateContent.h"
#include "game/frame/BrokenSceneScreen.h"
#include "game/frame/Game.h"

namespace plumwick {

void GameManager::OnCreate() {
  Owner().MarkPersistent();
  if (_preloader) _preloader->Init();
  if (!Game::Manager()) {
    Game::Set::Manager(this);
  } else if (Game::Manager() != this) {
    engine::DestroyImmediate(&Owner());
    return;
  }
  if (!engine::Application::RunInBackground()) engine::Application::SetRunInBackground(true);
  if (!Game::Initialized()) {
    try {
      Game::Init();
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("Game.Init failed: ") + e.what());
    }
  }
}

void GameManager::OnStart() {
  engine::Engine::Current().Scenes().SetBackgroundLoadingPriority(engine::LoadPriority::Low);
}

void GameManager::OnUpdate() {
  const auto now = std::chrono::steady_clock::now();
  if (_behindCurtain) {
    // From one update to the next: the whole frame the main thread spent, drawing included.
    _longestFrameBehindCurtain = std::max(_longestFrameBehindCurtain, now - _lastUpdate);
    ++_framesBehindCurtain;
  }
  _lastUpdate = now;
  if (!Game::Initialized()) return;
  Game::Update(engine::Time::DeltaTime());
  if (_asyncOperation && _asyncOperation->Progress() >= 0.9f && !_asyncOperation->AllowSceneActivation())
    _asyncOperation->SetAllowSceneActivation(true);
}

void GameManager::OnQuit() { Game::Destroy(); }

void GameManager::LoadScene(States level, PreloaderType preloader, RoutineFactory onLoad) {
  StartRoutine(LoadingRoutine(StateName(level), preloader, std::move(onLoad)));
}

engine::Routine GameManager::LoadingRoutine(std::string level, PreloaderType preloader, RoutineFactory onLoad) {
  if (_eventSystem) _eventSystem->Owner().SetActive(false);
  if (preloader == PreloaderType::None) {
    co_await engine::NextFrame();
  } else {
    co_await engine::WaitSeconds(_preloader ? _preloader->Activate(preloader) : 0.0f);
  }
  if (_preloader) _preloader->BeginLoading();
  _behindCurtain = preloader != PreloaderType::None;
  _longestFrameBehindCurtain = {};
  _framesBehindCurtain = 0;
  // A level's pictures and sounds may still be downloading (the browser's first visit): the child
  // waits behind the curtain, never in a level with pieces missing.
  if (level == StateName(States::Game) && !engine::LateContent::Arrived()) {
    engine::Log::Info("Waiting behind the curtain for the levels' files");
    engine::WaitUntil arrived([] { return engine::LateContent::Arrived(); });
    co_await arrived;
  }
  _asyncOperation = engine::Engine::Current().Scenes().LoadSceneAsync(level, engine::LoadSceneMode::Single);
  _asyncOperation->SetAllowSceneActivation(false);
  std::shared_ptr<engine::AsyncOperation> operation = _asyncOperation;
  engine::WaitUntil loaded([operation] { return operation->IsDone(); });
  co_await loaded;
  _asyncOperation.reset();
  // Without its logo or menu the game has nowhere to go: the child gets a calm screen, the
  // grown-up the name of what is broken.
  if (operation->Failed() && (level == StateName(States::Logo) || level == StateName(States::Menu))) {
    BrokenSceneScreen::Show(level, operation->Error());
    co_return;
  }
  if (_eventSystem) _eventSystem->Owner().SetActive(true);
  if (onLoad) co_await onLoad();
  if (_preloader) _preloader->Deactivate();
  co_await engine::NextFrame();
  if (_behindCurtain) {
    // The frame that lifted the curtain has been measured by now.
    _behindCurtain = false;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(_longestFrameBehindCurtain).count();
    engine::Log::Info("Behind the curtain: " + std::to_string(_framesBehindCurtain) + " frames, the longest " +
                      std::to_string(ms) + " ms");
  }
}

engine::Routine GameManager::AddScene(std::string level, std::function<void(const std::string&)> onLoad) {
  // The operation stays local, so IsSceneLoading() does not report additive loads and OnUpdate
  // leaves them alone.
  auto operation = engine::Engine::Current().Scenes().LoadSceneAsync(level, engine::LoadSceneMode::Additive);
  engine::WaitUntil loaded([operation] { return operation->IsDone(); });
  co_await loaded;
  if (onLoad) onLoad(level);
}

void GameManager::UnloadScene(const std::string& level) { engine::Engine::Current().Scenes().UnloadSceneAsync(level); }

}  // namespace plumwick

ENGINE_REGISTER_COMPONENT(plumwick::GameManager, "GameManager")
