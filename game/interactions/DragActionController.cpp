/*
 * Runs one drag as a state machine driven by touch callbacks, a per-frame update and timed
 * routines. A press records the start position and sprite layers, then either follows the finger
 * or starts the lite flight. The end of a drag picks a glide to the target or back, and the
 * matching routine waits out the glide before it restores the layers. Arrival starts the actions;
 * a return makes the object ready for another press.
 */
#include "game/interactions/DragActionController.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "game/audio/SoundManager.h"
#include "game/frame/Game.h"
#include "game/frame/SaveData.h"
#include "game/frame/UserPref.h"
#include "game/interactions/SineInTrack.h"
#include "game/tween/TweenObject.h"

namespace plumwick {
namespace {

// The saved settings, or the defaults of a fresh save where no save data exists (a test scene).
const SaveData& Settings() {
  // Static because a reference to it is returned and must outlive the call.
  static const SaveData defaults;
  UserPref* pref = Game::UserPref();
  return pref ? pref->Data() : defaults;
}

}  // namespace

// Enabling allows a new press from whatever state was left, though OnTouchDown still refuses once
// _started is set.
void DragActionController::OnEnable() { _dragState = ItemState::Stay; }

void DragActionController::OnTouchDown() {
  if (_started || _dragState != ItemState::Stay) return;
  if (_animator) _animator->Play(_animStateStart);
  if (SoundManager* sound = Game::Sound()) sound->Play(_audioTakeItem, 1);
  _currentDrag = _dragged;
  // Must be read before the update below moves the object to the finger, since DragToBack returns
  // it here.
  _startPosition = _currentDrag->Position();
  // Still Stay here, so a magnet catch inside this call changes nothing.
  UpdateDraggedPosition();
  ForwardLayers();
  if (Settings().liteDrag) {
    // Any state but Drag makes DoUpdate and OnTouchUp leave the object alone, so the finger can't
    // disturb the flight.
    _dragState = ItemState::DragLite;
    StartRoutine(DragLiteMode());
  } else {
    _dragState = ItemState::Drag;
  }
}

void DragActionController::DoUpdate() {
  if (_dragState == ItemState::Drag) UpdateDraggedPosition();
  // Runs in every state, because the glides take place after Drag has ended.
  _tween.update(engine::Time::DeltaTime());
}

void DragActionController::UpdateDraggedPosition() {
  if (!TouchActive() || !_currentDrag) return;
  _currentDrag->SetPosition(TouchPosition());
  // Ends the drag as a release would. With the default radius 0.5 the magnet distance is 0.25, so
  // a catch also passes the drop test in OnTouchUp and glides to the target.
  if (Settings().useMagnet && DistanceToTarget() < MagnetDistance()) OnTouchUp();
}

void DragActionController::OnTouchUp() {
  if (_dragState != ItemState::Drag) return;
  _tween.clear();
  if (DistanceToTarget() < _maxDistanceToItem)
    StartRoutine(DragToTarget());
  else
    StartRoutine(DragToBack());
}

float DragActionController::DistanceToTarget() const {
  return engine::Vector3::Distance(_currentDrag->Position(), _target->Position());
}

// Both times are in seconds from the start of the tween; a from above 0 delays the movement. Only
// x and y are animated.
void DragActionController::Glide(float x, float y, float from, float to) {
  _tween.addObjectTween(engine::Ref<engine::SceneObject>(&_currentDrag->Owner()),
                        {SineInTrack(TweenType::X, x, from, to), SineInTrack(TweenType::Y, y, from, to)}, false, 0);
}

engine::Routine DragActionController::DragToTarget() {
  // Read once, so a target that moves during the glide is not followed.
  const engine::Vector3 target = _target->Position();
  Glide(target.x, target.y, 0, kToTargetTime);
  _dragState = ItemState::ToTarget;
  co_await engine::WaitSeconds(kToTargetTime);
  RestoreLayers();
  StartActions();
  _dragState = ItemState::WaitForFinish;
}

engine::Routine DragActionController::DragToBack() {
  Glide(_startPosition.x, _startPosition.y, 0, kToBackTime);
  // ToTarget also covers the way back; it blocks new presses until the glide is over.
  _dragState = ItemState::ToTarget;
  co_await engine::WaitSeconds(kToBackTime);
  _dragState = ItemState::Stay;
  RestoreLayers();
  if (_animator) _animator->Play(_animStateBack);
}

engine::Routine DragActionController::DragLiteMode() {
  const engine::Vector3 target = _target->Position();
  // With an animator the object waits 0.1 s and then flies for 0.9 s; the total stays 1 s,
  // matching the wait below.
  Glide(target.x, target.y, _animator ? kLiteStartWithAnimator : 0, kLiteTime);
  _dragState = ItemState::DragLite;
  co_await engine::WaitSeconds(kLiteTime);
  RestoreLayers();
  StartActions();
  _dragState = ItemState::WaitForFinish;
}

// Saves the layer names in the order the sprites are found. RestoreLayers repeats the same search
// and pairs by index, so both calls must keep the same arguments.
void DragActionController::ForwardLayers() {
  _savedLayers.clear();
  if (!_currentDrag) return;
  for (engine::SpriteRenderer* sprite : _currentDrag->Owner().GetComponentsInChildren<engine::SpriteRenderer>(true)) {
    _savedLayers.push_back(sprite->SortingLayerName());
    sprite->SetSortingLayerName(foregroundLayerName);
  }
}

void DragActionController::RestoreLayers() {
  if (!_currentDrag) return;
  std::vector<engine::SpriteRenderer*> sprites =
      _currentDrag->Owner().GetComponentsInChildren<engine::SpriteRenderer>(true);
  // The double bound prevents reading past either list if the number of sprites has changed.
  for (size_t i = 0; i < sprites.size() && i < _savedLayers.size(); ++i)
    sprites[i]->SetSortingLayerName(_savedLayers[i]);
}

void DragActionController::ShowNotify(engine::Animator* notifyObject) {
  if (!notifyObject) return;
  engine::Transform& hint = notifyObject->GetTransform();
  hint.SetPosition(GetTransform().Position());
  const engine::Vector3 target = _target->Position();
  // The hint rests on the object for a second, then travels to the target in one more.
  if (auto* path = notifyObject->GetComponent<TweenObject>())
    path->AddTween({SineInTrack(TweenType::X, target.x, 1, 2), SineInTrack(TweenType::Y, target.y, 1, 2)}, false, 0);
  notifyObject->Play(notifyAnimName, -1, 0);
}

}  // namespace plumwick

ENGINE_REGISTER_COMPONENT(plumwick::DragActionController, "DragActionController")
