/*
 * Shows loading screens as throwaway clones: Init fills the type map, Activate clones the matching
 * template under this object, and Deactivate retires the clone. BeginLoading and Deactivate reach
 * the clone through _activePreloader and do nothing while it is empty. Init has to run before
 * Activate, which looks templates up only in the map.
 */
#include "game/frame/PreloaderController.h"

#include "game/frame/AnimPreloaderScreen.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace plumwick {

const char* PreloaderTypeName(PreloaderType type) {
  switch (type) {
    case PreloaderType::Main: return "Main";
    case PreloaderType::Fade: return "Fade";
    case PreloaderType::None: return "None";
  }
  return "None";
}

void PreloaderController::Init() {
  _preloaders.clear();
  _preloaders[PreloaderType::Main] = _mainPreloader;
  _preloaders[PreloaderType::Fade] = _fadePreloader;
  for (auto& [type, screen] : _preloaders)
    if (screen) screen->Owner().SetActive(false);
}

float PreloaderController::Activate(PreloaderType preloaderType) {
  // Comes before the lookup, so a type without a template, such as None, still takes the shown
  // screen away before 0 is returned.
  Deactivate();
  auto it = _preloaders.find(preloaderType);
  if (it == _preloaders.end() || !it->second) {
    engine::Log::Error(std::string("Can't find preloader '") + PreloaderTypeName(preloaderType) + "'");
    return 0;
  }
  engine::Log::Info(std::string("Activate preloader ") + PreloaderTypeName(preloaderType));
  PreloaderScreen* clone = engine::Instantiate(*it->second, &GetTransform());
  _activePreloader = clone;
  clone->Owner().SetActive(true);
  clone->Activate();
  return clone->TransitionTime();
}

void PreloaderController::BeginLoading() {
  if (!_activePreloader) return;
  engine::Log::Info("BeginLoading preloader ");
  _activePreloader->BeginLoading();
}

void PreloaderController::Deactivate() {
  if (!_activePreloader) return;
  engine::Log::Info("Deactivate preloader ");
  _activePreloader->Deactivate();
  // The old clone lives on for its transition time, but the reference is dropped at once, so
  // Activate can show the next screen meanwhile.
  engine::Destroy(&_activePreloader->Owner(), _activePreloader->TransitionTime());
  _activePreloader.Reset();
}

}  // namespace plumwick

ENGINE_REGISTER_COMPONENT(plumwick::PreloaderController, "PreloaderController")
ENGINE_REGISTER_COMPONENT(plumwick::PreloaderScreen, "PreloaderScreen")
ENGINE_REGISTER_COMPONENT(plumwick::AnimPreloaderScreen, "AnimPreloaderScreen")
