#include "game/interactions/RotateCirclesController.h"

#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "game/audio/SoundManager.h"
#include "game/frame/Game.h"
#include "game/interactions/HintHand.h"
#include "game/interactions/SineInTrack.h"
#include "game/tween/Utils.h"

namespace plumwick {

void RotateCirclesController::OnCircleClick(Circle* circle) {
  if (_started || !Enabled() || _state != State::Stay || !circle) return;
  StartRoutine(RotateCircle(circle));
}

void RotateCirclesController::OnTouchDown() {
  if (!_started) StartActions();
}

void RotateCirclesController::OnUpdate() {
  if (Enabled()) _tween.update(engine::Time::DeltaTime());
}

engine::Routine RotateCirclesController::RotateCircle(engine::Ref<Circle> circle) {
  _state = State::Rotation;
  if (SoundManager* sound = Game::Sound()) sound->Play(_audioRotate, 1);
  const float target = circle->GetTransform().EulerAngles().z - 90;
  _tween.addObjectTween(engine::Ref<engine::SceneObject>(&circle->Owner()),
                        {SineInTrack(TweenType::ZEULER, target, 0, kTurnTime)}, false, 0);
  co_await engine::WaitSeconds(kTurnTime);
  // The tween is dropped before the snap so that it can't move the circle off the exact angle
  // afterwards.
  _tween.clear();
  // The circle is tested again because it may have gone during the wait.
  if (circle) Utils::SetEulerZ(circle->GetTransform(), target);
  _state = State::Stay;
  if (CheckForMatch()) {
    _state = State::WaitForFinish;
    StartActions();
  }
}

void RotateCirclesController::ShowNotify(engine::Animator* notifyObject) {
  constexpr float tolerance = 8 * std::numeric_limits<float>::denorm_min();
  Circle* first = nullptr;
  for (const engine::Ref<Circle>& circle : _circles) {
    if (!circle) continue;
    if (!first) first = circle.Get();
    if (std::fabs(circle->GetTransform().Rotation().z) > tolerance) {
      first = circle.Get();
      break;
    }
  }
  HintHand::Tap(notifyObject, first ? first->GetTransform().Position() : TouchCenter());
}

// A quarter turn gives z about 0.707 in size and fails. Unset entries are skipped, so an empty
// list matches.
bool RotateCirclesController::CheckForMatch() const {
  // In effect an exact test: a whole turn leaves the quaternion's z exactly zero.
  constexpr float tolerance = 8 * std::numeric_limits<float>::denorm_min();
  for (const engine::Ref<Circle>& circle : _circles)
    if (circle && std::fabs(circle->GetTransform().Rotation().z) > tolerance) return false;
  return true;
}

}  // namespace plumwick

ENGINE_REGISTER_COMPONENT(plumwick::RotateCirclesController, "RotateCirclesController")
