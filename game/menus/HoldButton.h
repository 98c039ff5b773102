// HoldButton: the base of the buttons that act only after being held down for 2 seconds of game
// time, showing their progress while the finger stays. A release before then cancels the hold; a
// new press starts it again from zero. The derived button names its two progress states and
// says what the completed hold does.
#pragma once

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace plumwick {

class HoldButton : public engine::Component {
 public:
  static constexpr float HOLD_SECONDS = 2.0f;

  // Bound to the button's pointer-down: shows the progress and starts the hold.
  void OnPressStart();
  // Bound to the button's pointer-up: hides the progress and cancels a hold not yet complete.
  void OnPressFinish();
  // Shows the empty progress.
  void HideProgress();

  static void Describe(engine::TypeDescription<HoldButton>& t) { t.Field("_progressAnim", &HoldButton::_progressAnim); }

 protected:
  HoldButton(const std::string& emptyState, const std::string& progressState)
      : _emptyState(emptyState), _progressState(progressState) {}
  // The timed routine of the hold: waits HOLD_SECONDS, then acts.
  virtual engine::Routine HoldRoutine() = 0;

  engine::Ref<engine::Animator> _progressAnim;

 private:
  void PlayProgress(const std::string& state);

  std::string _emptyState;
  std::string _progressState;
};

}  // namespace plumwick
