// Logic: the stage walk of a living picture and its hint timer. Only the interaction controllers
// of the current stage are awake; a finished controller is removed, and when no controller of
// the current stage is left the next stage wakes. When the child has made no progress for
// _timeInterval seconds, a random hint-capable controller of the stage shows the hint with the
// one shared hint object.
//
// Notes
// - The levels container lies inside Logic's scene object, so every controller of the loaded
//   level is one of its descendants.
// - Permanent controllers (stage -1) are never woken, put to sleep or removed, and leave the
//   timer alone.
// - The timer counts scaled game time: a paused game holds it. kStopped means stopped.
// - Controllers below a stage logic do no per-frame work before Init: a level's objects get one
//   frame while its scene is taken over, before the puzzle hides them or the stages are applied.
// - A damaged level never leaves the child in a picture where nothing wakes: when the current
//   stage has no controller for kStuckWait seconds and the animal has not been revealed,
//   the error is logged and the next stage that has controllers wakes, or, with none left, the
//   level shows its final panel. An action delay past kLongestActionDelay is logged and cut to
//   kStuckWait when the picture starts.
// - Scene-file fields: "_notify" (the hint object's animator), "_timeInterval".
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"

namespace plumwick {

class ActionControllerBase;

enum class EIngameState : int32_t { Active = 0, Wait = 1, Win = 2 };

class Logic : public engine::Component {
 public:
  // The value of a stopped hint timer.
  static constexpr float kStopped = std::numeric_limits<float>::max();
  // How long a stage may have nothing awake before the level moves on without it (seconds).
  static constexpr float kStuckWait = 3.0f;
  // Longer than any action of a level waits before its effect (seconds).
  static constexpr float kLongestActionDelay = 60.0f;

  // Wakes the first stage and starts the hint timer.
  void Init();
  // Applies the current stage to every controller below; true when the stage has a controller.
  bool UpdateActiveControllers();
  void OnActionStarted(ActionControllerBase* controller);
  void OnActionFinished(ActionControllerBase* controller);
  void StopNotify() { _timeToNotify = kStopped; }
  void ResetNotify() { _timeToNotify = _timeInterval; }
  // In state Win the hint timer no longer runs.
  void SetLogicState(EIngameState st) { _curState = st; }
  // The hint timer's step of one frame.
  void UpdateHotify();

  float TimeInterval() const { return _timeInterval; }
  float TimeToNotify() const { return _timeToNotify; }
  EIngameState CurState() const { return _curState; }
  int32_t CurStageOrder() const { return _curStageOrder; }
  // True once Init has run: the living picture has started.
  bool Initialized() const { return _initialized; }
  engine::Animator* Notify() const { return _notify.Get(); }
  // The hint timer is due when it runs out; a stopped one, or one past the win, never is.
  double NextDueIn() const override {
    const double watch = _initialized && !_movedOn ? std::max(0.0f, kStuckWait - _stuckWatch) : std::numeric_limits<double>::infinity();
    if (_curState == EIngameState::Win || _timeToNotify == kStopped) return watch;
    return std::min<double>(watch, std::max(0.0f, _timeToNotify));
  }

  static void Describe(engine::TypeDescription<Logic>& t) {
    t.Field("_notify", &Logic::_notify).Field("_timeInterval", &Logic::_timeInterval);
  }

 protected:
  void OnUpdate() override;

 private:
  engine::Ref<engine::Animator> _notify;
  float _timeInterval = 8.0f;
  float _timeToNotify = 0;
  EIngameState _curState = EIngameState::Active;
  int32_t _curStageOrder = 0;
  bool _initialized = false;
  float _stuckWatch = 0;  // seconds since the stage was last seen awake
  bool _movedOn = false;  // the level was finished for want of a stage

  void CutLongActionDelays();
  void WatchForAStuckStage();
};

}  // namespace plumwick
