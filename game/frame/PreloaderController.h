// PreloaderController: owns the loading-screen templates and the clone currently shown.
#pragma once

#include <map>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "game/frame/PreloaderScreen.h"
#include "game/frame/PreloaderType.h"

namespace plumwick {

class PreloaderController : public engine::Component {
 public:
  // Maps the types to their templates and hides the templates.
  void Init();
  // Hides any shown screen, shows the one of `preloaderType` and returns how long to wait for it.
  float Activate(PreloaderType preloaderType);
  void BeginLoading();
  void Deactivate();

  PreloaderScreen* ActivePreloader() const { return _activePreloader.Get(); }

  static void Describe(engine::TypeDescription<PreloaderController>& t) {
    t.Field("_mainPreloader", &PreloaderController::_mainPreloader);
    t.Field("_fadePreloader", &PreloaderController::_fadePreloader);
  }

 private:
  engine::Ref<PreloaderScreen> _mainPreloader;
  engine::Ref<PreloaderScreen> _fadePreloader;
  std::map<PreloaderType, engine::Ref<PreloaderScreen>> _preloaders;
  engine::Ref<PreloaderScreen> _activePreloader;
};

}  // namespace plumwick
