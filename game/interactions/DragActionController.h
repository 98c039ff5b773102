// DragActionController: something of a living picture that has to be carried to its place. The
// child presses the object, drags it and drops it near its target: it glides onto the target
// (0.3 s) and the actions run. Dropped too far away it glides back to where it was picked up
// (0.4 s). With the magnet help (the saved useMagnet) it snaps as soon as the finger brings it
// within half the drop radius; in lite mode (the saved liteDrag) a single press flies it to the
// target by itself (1 s). While it moves, its sprites are drawn in the "Forward4" layer, above
// the picture; their own layers come back when it has arrived.
//
// Notes
// - A drop exactly at the drop radius goes back; the magnet snaps only below half of it.
// - After a magnet snap the release does nothing: the drag is over already.
// - Both save flags are read when they are needed, so the parents' switch applies at once.
// - The layers are paired with the sprites by index: the object must not gain or lose sprite
//   renderers between the pick-up and the end of its glide.
// - The hint moves the hint object from the controller to the target along its TweenObject.
// - Scene-file fields: "_stageOrder", "_dragged", "_target", "_audioTakeItem",
//   "_maxDistanceToItem", "_animator", "_animStateStart", "_animStateBack".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "game/interactions/ActionControllerBase.h"
#include "game/tween/Tween.h"

namespace plumwick {

class DragActionController : public ActionControllerBase {
 public:
  enum class ItemState : int32_t { Stay = 0, Drag = 1, DragLite = 2, ToTarget = 3, WaitForFinish = 4 };

  static inline const std::string notifyAnimName = "Notify_Drag";
  static inline const std::string foregroundLayerName = "Forward4";
  static constexpr float kToTargetTime = 0.3f;
  static constexpr float kToBackTime = 0.4f;
  static constexpr float kLiteTime = 1.0f;
  static constexpr float kLiteStartWithAnimator = 0.1f;

  bool HasNotify() override { return true; }
  void ShowNotify(engine::Animator* notifyObject) override;

  void UpdateDraggedPosition();
  void ForwardLayers();
  void RestoreLayers();

  ItemState DragState() const { return _dragState; }
  engine::Transform* Dragged() const { return _dragged.Get(); }
  engine::Transform* Target() const { return _target.Get(); }
  float MaxDistanceToItem() const { return _maxDistanceToItem; }
  // With the magnet help a drag ends as soon as the object comes closer to the target than this.
  float MagnetDistance() const { return _maxDistanceToItem / 2; }

  static void Describe(engine::TypeDescription<DragActionController>& t) {
    t.Base<ActionControllerBase>();
    t.Field("_dragged", &DragActionController::_dragged)
        .Field("_target", &DragActionController::_target)
        .Field("_audioTakeItem", &DragActionController::_audioTakeItem)
        .Field("_maxDistanceToItem", &DragActionController::_maxDistanceToItem)
        .Field("_animator", &DragActionController::_animator)
        .Field("_animStateStart", &DragActionController::_animStateStart)
        .Field("_animStateBack", &DragActionController::_animStateBack);
  }

 protected:
  void OnEnable() override;
  void DoUpdate() override;
  void OnTouchDown() override;
  void OnTouchUp() override;

 private:
  engine::Routine DragLiteMode();
  engine::Routine DragToBack();
  engine::Routine DragToTarget();
  // Starts a glide of the moved object to (x, y) between two times.
  void Glide(float x, float y, float from, float to);
  float DistanceToTarget() const;

  engine::Ref<engine::Transform> _dragged;
  engine::Ref<engine::Transform> _target;
  engine::Ref<engine::AudioClip> _audioTakeItem;
  float _maxDistanceToItem = 0.5f;
  engine::Ref<engine::Animator> _animator;
  std::string _animStateStart;
  std::string _animStateBack;
  engine::Ref<engine::Transform> _currentDrag;
  std::vector<std::string> _savedLayers;
  ItemState _dragState = ItemState::Stay;
  engine::Vector3 _startPosition{};
  Tween _tween;
};

}  // namespace plumwick
