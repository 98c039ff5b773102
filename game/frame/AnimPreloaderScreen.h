// AnimPreloaderScreen: a loading screen whose show and hide are two states of its animator,
// "Transition" and "HideTransition".
#pragma once

#include <string>

#include "engine/anim/Animator.h"
#include "game/frame/PreloaderScreen.h"

namespace plumwick {

class AnimPreloaderScreen : public PreloaderScreen {
 public:
  inline static const std::string showAnimName = "Transition";
  inline static const std::string hideAnimName = "HideTransition";

  void Activate() override {
    if (_animator) _animator->Play(showAnimName);
  }
  void BeginLoading() override {}
  void Deactivate() override {
    if (_animator) _animator->Play(hideAnimName);
  }

  static void Describe(engine::TypeDescription<AnimPreloaderScreen>& t) {
    t.Base<PreloaderScreen>();
    t.Field("_animator", &AnimPreloaderScreen::_animator);
  }

 private:
  engine::Ref<engine::Animator> _animator;
};

}  // namespace plumwick
