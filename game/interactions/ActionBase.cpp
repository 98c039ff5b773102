#include "game/interactions/ActionBase.h"

#include <utility>

#include "engine/core/SceneObject.h"

namespace plumwick {

void ActionBase::Action(OnFinish onFinish) {
  SetEnabled(true);
  _started = false;
  _onFinish = std::move(onFinish);
  if (delay != 0) StartRoutine(DelayedAction());
  else StartEffect();
}

void ActionBase::Finish(float time) {
  if (time != 0) {
    StartRoutine(DelayedFinish(time));
    return;
  }
  _started = false;
  // Taken out before the call: the callback may start this action again for a new run, and
  // that run's callback must survive.
  OnFinish onFinish = std::move(_onFinish);
  _onFinish = nullptr;
  SetEnabled(false);
  if (onFinish) onFinish(this);
}

void ActionBase::OnUpdate() {
  if (_started) DoUpdate();
}

void ActionBase::StartEffect() {
  _started = true;
  DoAction();
}

engine::Routine ActionBase::DelayedAction() {
  co_await engine::WaitSeconds(delay);
  StartEffect();
}

engine::Routine ActionBase::DelayedFinish(float time) {
  co_await engine::WaitSeconds(time);
  Finish(0);
}

}  // namespace plumwick
