// PreloaderScreen: a loading screen, cloned from its template when shown and destroyed one
// transition time after it is told to go away.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace plumwick {

class PreloaderScreen : public engine::Component {
 public:
  float TransitionTime() const { return _transitionTime; }

  virtual void Activate() {}
  virtual void BeginLoading() {}
  virtual void Deactivate() {}

  static void Describe(engine::TypeDescription<PreloaderScreen>& t) {
    t.Field("_transitionTime", &PreloaderScreen::_transitionTime);
  }

 protected:
  float _transitionTime = 1.0f;
};

}  // namespace plumwick
