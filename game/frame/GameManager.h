// GameManager: the persistent scene-loading manager. It runs Game::Init when it is created,
// drives Game::Update every frame, and changes scenes behind preloader screens in a timed
// routine: block the UI input, show the screen, load (replacing), let the scene activate,
// unblock the input, run the set-up routine, hide the screen.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "game/frame/PreloaderController.h"
#include "game/frame/PreloaderType.h"
#include "game/frame/States.h"

namespace plumwick {

class GameManager : public engine::Component {
 public:
  using RoutineFactory = std::function<engine::Routine()>;

  // Starts the loading routine for the scene of `level`; returns at once.
  void LoadScene(States level, PreloaderType preloader = PreloaderType::None, RoutineFactory onLoad = {});
  // A routine for the caller to run: loads `level` additively, then calls onLoad with its name.
  engine::Routine AddScene(std::string level, std::function<void(const std::string&)> onLoad = {});
  void UnloadScene(const std::string& level);
  void UpdateDebugPanels() {}

  PreloaderController* Preloader() const { return _preloader.Get(); }
  bool IsSceneLoading() const { return _asyncOperation != nullptr; }
  float SceneLoadingProgress() const { return _asyncOperation ? _asyncOperation->Progress() * 100.0f : 100.0f; }
  bool IsIphone() const { return false; }

  static void Describe(engine::TypeDescription<GameManager>& t) {
    t.Field("_preloader", &GameManager::_preloader);
    t.Field("_eventSystem", &GameManager::_eventSystem);
  }

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnQuit() override;

 private:
  engine::Routine LoadingRoutine(std::string level, PreloaderType preloader, RoutineFactory onLoad);

  engine::Ref<PreloaderController> _preloader;
  engine::Ref<engine::Transform> _eventSystem;
  std::shared_ptr<engine::AsyncOperation> _asyncOperation;
  // Frames between the curtain closed and one frame after it lifted, for the log.
  bool _behindCurtain = false;
  std::chrono::steady_clock::time_point _lastUpdate{};
  std::chrono::steady_clock::duration _longestFrameBehindCurtain{};
  int _framesBehindCurtain = 0;
};

}  // namespace plumwick
