// RotateCirclesController: a rotation puzzle of a living picture. Each tap on one of its circles
// turns that circle a quarter turn clockwise (0.3 s, with a sound); when a turn ends with every
// circle upright the controller runs its actions. A press on the controller's own object starts
// the actions at once, solved or not. One turn at a time: taps during a turn are ignored.
//
// Notes
// - The check runs only when a turn ends, so circles that stand upright from the start wait for
//   the first turn (which then unsolves them).
// - Each turn aims at the angle read back from the circle minus 90 degrees and snaps to it
//   exactly; the transform reads a multiple of 90 back exactly, so four turns come home.
// - Its per-frame update replaces the base's: the turning tween advances in every state.
// - Scene-file fields: "_stageOrder", "_circles", "_audioRotate".
#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Routine.h"
#include "game/interactions/ActionControllerBase.h"
#include "game/interactions/Circle.h"
#include "game/tween/Tween.h"

namespace plumwick {

class RotateCirclesController : public ActionControllerBase {
 public:
  enum class State : int32_t { Stay = 0, Rotation = 1, WaitForFinish = 2 };

  static constexpr float kTurnTime = 0.3f;

  // A tap on a circle: a quarter turn, if the controller is idle, awake and not turning.
  void OnCircleClick(Circle* circle);
  // Every circle stands upright (its world rotation's z component is zero).
  bool CheckForMatch() const;

  State CurrentState() const { return _state; }
  // The hint: a hand tapping the first circle that is not upright (or the first one, when all are).
  bool HasNotify() override { return _state == State::Stay; }
  void ShowNotify(engine::Animator* notifyObject) override;
  const std::vector<engine::Ref<Circle>>& Circles() const { return _circles; }

  static void Describe(engine::TypeDescription<RotateCirclesController>& t) {
    t.Base<ActionControllerBase>();
    t.Field("_circles", &RotateCirclesController::_circles).Field("_audioRotate", &RotateCirclesController::_audioRotate);
  }

 protected:
  void OnTouchDown() override;
  void OnUpdate() override;

 private:
  engine::Routine RotateCircle(engine::Ref<Circle> circle);

  std::vector<engine::Ref<Circle>> _circles;
  engine::Ref<engine::AudioClip> _audioRotate;
  State _state = State::Stay;
  Tween _tween;
};

}  // namespace plumwick
