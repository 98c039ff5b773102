// ActionControllerBase: an interactive element of a living picture. It waits for its trigger (a
// tap, a contact, a damage count, other controllers going away, a solved mini-game) and then runs
// every action (ActionBase) on its scene object and below it. It belongs to a stage; the stage
// logic (Logic) wakes the controllers of the current stage, puts the others to sleep, and removes
// a controller when its run has finished. A controller of stage PermanentOrder (-1) is permanent:
// the stage logic leaves it alone and it can run any number of times.
//
// For subclasses: override DoUpdate (per frame while awake and idle), OnTouchDown / OnTouchUp
// (an accepted press and its release on the controller's own scene object, which needs a 2D
// collider for the input manager to hit), HasNotify / ShowNotify (the hint), and call
// StartActions when the trigger happens. A subclass that overrides OnStart must call
// ActionControllerBase::OnStart first.
//
// Notes
// - Asleep = the component disabled (and its own first 2D collider with it); running = _started.
// - While running, presses, releases and DoUpdate are ignored; DoUpdate also waits for the stage
//   logic above to start (Logic::Init).
// - Before its first frame a controller disables the actions of its active subtree, so that they
//   wait for a run.
// - Scene-file fields: "_stageOrder".
#pragma once

#include <cstdint>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/input/InputHit.h"

namespace plumwick {
class ActionBase;
}  // namespace plumwick

namespace plumwick {

class Logic;

class ActionControllerBase : public engine::Component {
 public:
  // The stage number of a permanent controller.
  static constexpr int32_t PermanentOrder = -1;

  ActionControllerBase();

  int32_t StageOrder() const { return _stageOrder; }
  void SetStageOrder(int32_t order) { _stageOrder = order; }
  bool IsPermanent() const { return _stageOrder == PermanentOrder; }
  // Awake = the component enabled; writing it also switches the object's first 2D collider.
  bool IsAwake() const { return Enabled(); }
  void SetIsAwake(bool awake);
  // True from the start of a run until its last action has finished.
  bool Started() const { return _started; }

  virtual bool HasNotify() { return false; }
  // Shows the hint with the level's hint object (an animator on an object with a TweenObject).
  virtual void ShowNotify(engine::Animator* notifyObject) { (void)notifyObject; }
  virtual bool IsActive() { return false; }

  // Whether the touch of the accepted press is still down.
  bool TouchActive() const;
  // That touch's position (or its last one) in the world of the level's active camera, z = 0.
  engine::Vector3 TouchPosition() const;

  // Starts a run of every action of the active subtree.
  void StartActions();
  // Ends the run once no action of it is left.
  void CheckFinish();
  // The finish callback handed to every action of a run.
  void OnFinishAction(ActionBase* action);

  // Where a finger should touch this controller: the world centre of its own 2D collider's
  // bounds, or its position when it has none (for the autoplayer and tests).
  engine::Vector3 TouchCenter() const;
  // The actions of the current run that have not finished.
  size_t ActiveActionCount() const { return _activeActions.size(); }

  static void Describe(engine::TypeDescription<ActionControllerBase>& t) {
    t.Field("_stageOrder", &ActionControllerBase::_stageOrder);
  }

 protected:
  virtual void DoUpdate() {}
  virtual void OnTouchDown() {}
  virtual void OnTouchUp() {}

  void OnStart() override;
  void OnUpdate() override;

  int32_t _stageOrder = PermanentOrder;
  bool _started = false;
  InputHit _inputHit;
  std::vector<engine::Ref<ActionBase>> _activeActions;

 private:
  void OnInputDown(const InputHit& hit);
  void OnInputUp(const InputHit& hit);
  Logic* StageLogic() const;
  engine::Camera* StageCamera() const;
};

}  // namespace plumwick
