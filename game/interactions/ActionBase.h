// ActionBase: one scripted step of a living picture. An action sits on an interaction
// controller's scene object (or below it) and stays disabled until the controller runs; then it
// waits its own delay, performs its effect (DoAction) and reports its finish through the
// callback the controller handed it, at once or after its own length.
//
// A subclass overrides DoAction for its effect, GetPlayTimeInternal for its length, and DoUpdate
// for per-frame work while it is started (tween-driven actions advance their tween there). It
// ends with Finish(0), or Finish(t) to end t seconds later.
//
// Notes
// - Every Action call ends in exactly one finish with time 0, which calls the held callback once;
//   a further immediate finish has nothing left to call.
// - Delays and delayed finishes are timed routines of the action in scaled game time: a paused
//   game holds them, and they stop if the action's scene object is deactivated or destroyed.
// - Scene-file fields: "waitForAction", "delay".
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Routine.h"

namespace plumwick {

class ActionBase : public engine::Component {
 public:
  // The finish callback of a run; its argument is the action that has finished.
  using OnFinish = std::function<void(ActionBase* action)>;

  // Kept with the scene; nothing at run time depends on it.
  bool waitForAction = true;
  // Seconds from the start of the run to the action's effect.
  float delay = 0;

  // Starts the action for a run of its controller.
  void Action(OnFinish onFinish);
  // Finishes now (time 0) or after `time` seconds, staying started meanwhile.
  void Finish(float time);
  // The time from the start of the run to the action's end, as the action reports it.
  float GetPlayTime() { return delay + GetPlayTimeInternal(); }
  // True from the start of the effect until the finish.
  bool Started() const { return _started; }

  static void Describe(engine::TypeDescription<ActionBase>& t) {
    t.Field("waitForAction", &ActionBase::waitForAction).Field("delay", &ActionBase::delay);
  }

 protected:
  virtual void DoUpdate() {}
  virtual float GetPlayTimeInternal() { return 0; }
  virtual void DoAction() {}
  // A refresh hook for editor tools; never called while the game runs.
  virtual void OnInspectorUpdate() {}

  void OnUpdate() override;

 private:
  void StartEffect();
  engine::Routine DelayedAction();
  engine::Routine DelayedFinish(float time);

  bool _started = false;
  OnFinish _onFinish;
};

}  // namespace plumwick
