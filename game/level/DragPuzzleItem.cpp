#include "game/level/DragPuzzleItem.h"

#include <algorithm>
#include <any>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Engine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/frame/Game.h"
#include "game/frame/SaveData.h"
#include "game/frame/UserPref.h"
#include "game/level/Puzzle.h"
#include "game/level/SnapDistance.h"
#include "game/level/SpaceRoot.h"
#include "game/presentation/RendererLayer.h"
#include "game/tween/Utils.h"

namespace plumwick {

namespace {

// One segment to an absolute value from wherever the property stands (or from `from`).
TweenParam To(TweenType type, float endValue, float endTime, EasingCallback easing = Easing::Linear::easeNone,
              float from = TweenParam::NOT_SET) {
  TweenParam p;
  p.type = type;
  p.offsetType = OffsetType::GLOBAL;
  p.initTime = 0;
  p.endTime = endTime;
  p.initValue = from;
  p.endValue = endValue;
  p.easing = std::move(easing);
  return p;
}

TweenParam MaterialTo(TweenType type, const char* property, float endValue, float endTime) {
  TweenParam p = To(type, endValue, endTime);
  p.data = std::string(property);
  return p;
}

bool IsPrimaryPointer(const engine::PointerEventData& data) { return data.primary; }

Puzzle* Board() {
  SpaceRoot* root = Game::SpaceRoot();
  return root ? root->Puzzle() : nullptr;
}

void UpdateLayerOrder(engine::Transform* piece, int order) {
  if (!piece) return;
  if (auto* layer = piece->Owner().GetComponent<RendererLayer>()) layer->UpdateLayerOrder(order);
}

}  // namespace

float DragPuzzleItem::MaxDistanceToItem() const {
  Puzzle* board = Board();
  return SnapDistance(_origScale, _mainCamera.Get(),
                      board ? board->MaxDistanceToItem() : Puzzle::kDefaultMaxDistanceToItem);
}

engine::Vector3 DragPuzzleItem::GetButtonPosition() const {
  const engine::Transform& slot = GetTransform();
  engine::Vector3 centre{0, 0, 0};
  if (const auto* rect = dynamic_cast<const engine::RectTransform*>(&slot)) {
    // The local origin is the rect's pivot, not necessarily its middle: with x = 0 and width = 100
    // the centre is at 50.
    engine::Rect r = rect->GetRect();
    centre = {r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0};
  }
  engine::Vector3 world = slot.TransformPoint(centre);
  // An interface canvas's world is the screen in pixels, so without an interface camera the
  // slot's world point already is its screen point.
  engine::Vector3 screen = _uiCamera ? _uiCamera->WorldToScreenPoint(world) : world;
  if (!_mainCamera) return {screen.x, screen.y, 0};
  engine::Vector3 p = _mainCamera->ScreenToWorldPoint({screen.x, screen.y, 0});
  return {p.x, p.y, 0};
}

void DragPuzzleItem::InitItem(engine::Transform* obj, engine::Vector3 target, engine::Vector2 scaleKoef) {
  _dragObject = obj;
  _dragTarget = {target.x, target.y, 0};
  SpaceRoot* root = Game::SpaceRoot();
  _mainCamera = root ? root->Camera() : engine::Camera::Main();
  _uiCamera = root ? root->UICamera() : nullptr;
  // Read before SetLocalScale below shrinks the piece; this is the full size that a drag and a
  // landing restore.
  _origScale = obj->LossyScale();
  // A wide piece keeps the slot's full width and gives up height; a tall one the other way.
  float r = _origScale.x / _origScale.y;
  // With _buttonScale at 0.9 and scaleKoef at 1, a 2 by 1 piece has r = 2 and gets 0.9 by 0.45; a
  // 1 by 2 piece has r = 0.5 and gets 0.45 by 0.9.
  _buttonScale.x = scaleKoef.x * _buttonScale.x * std::min(r, 1.0f);
  _buttonScale.y = scaleKoef.y * _buttonScale.y / std::max(r, 1.0f);
  obj->SetLocalScale(_buttonScale);
  UpdatePlacePosition();
}

void DragPuzzleItem::UpdatePlacePosition() {
  // Only in Stay is the piece pinned to the slot; otherwise this would fight the finger or the
  // flight tweens for its position.
  if (_dragState != ItemState::Stay || !_dragObject) return;
  _dragObject->SetPosition(GetButtonPosition());
}

void DragPuzzleItem::OnUpdate() {
  UpdatePlacePosition();
  tween.update(engine::Time::DeltaTime());
}

void DragPuzzleItem::OnEnable() {
  if (auto* image = GetComponent<engine::Graphic>()) image->SetColor(engine::Color(0, 0, 0, 0));
  if (_dragState == ItemState::Drag) {
    // Hidden under a finger: that gesture's end never reached the slot. The piece is treated as
    // dropped where it is, so it flies home and can be taken again.
    _dragState = ItemState::Wait;
    StartTimed("SmartWait", 0.1f);
  } else if (_interrupted) {
    _interrupted = false;
    // A routine due at 10.5 and resumed at 10.4 waits another 0.1 s; one already overdue gets 0
    // rather than a negative wait.
    float left = static_cast<float>(std::max(0.0, _pending.dueAt - engine::Time::GameTime()));
    StartTimed(_pending.name.c_str(), left);
  }
}

// A name still in _pending means that a timed routine was cut short. The entry is kept, as
// OnEnable needs its name and due time.
void DragPuzzleItem::OnDisable() { _interrupted = !_pending.name.empty(); }

void DragPuzzleItem::StartTimed(const char* name, float seconds) {
  // Copied first, because OnEnable passes a pointer into _pending.name, which the assignment below
  // overwrites.
  std::string routine = name;
  _pending = {routine, engine::Time::GameTime() + seconds};
  if (routine == "SmartWait") StartRoutine(routine, SmartWait(seconds));
  else if (routine == "DraggedToTarget") StartRoutine(routine, DraggedToTarget(seconds));
  else StartRoutine(routine, DraggedToBack(seconds));
}

void DragPuzzleItem::StopTimed(const char* name) {
  StopRoutine(name);
  // Another routine's entry is left alone, so that it can still be resumed.
  if (_pending.name == name) _pending = {};
}

void DragPuzzleItem::SetDraggedPosition(const engine::PointerEventData& data) {
  if (!_dragObject || !_mainCamera) return;
  engine::Vector3 world = _mainCamera->ScreenToWorldPoint({data.position.x, data.position.y, 0});
  _dragObject->SetPosition({world.x, world.y, 0});
  const SaveData* save = Game::UserPref() ? &Game::UserPref()->Data() : nullptr;
  // The magnet's radius is half the snap distance, so the drop it triggers also passes the
  // distance test in OnEndDrag: with a snap distance of 1 it acts below 0.5.
  if (save && save->useMagnet &&
      engine::Vector3::Distance(_dragObject->Position(), _dragTarget) < 0.5f * MaxDistanceToItem())
    OnEndDrag(data);
}

void DragPuzzleItem::OnBeginDrag(const engine::PointerEventData& data) {
  engine::Log::Info("OnBeginDrag");
  if (!IsPrimaryPointer(data)) return;
  if (_dragState != ItemState::Stay && _dragState != ItemState::Wait) return;
  if (!_dragObject) return;

  // A piece grabbed again from Wait already has its shadow and raised layer from the first grab,
  // so only the timed return is cancelled.
  if (_dragState == ItemState::Wait) {
    StopTimed("SmartWait");
  } else {
    // _dragState is not Drag yet, so if the magnet calls OnEndDrag from in here, that call returns
    // without effect.
    SetDraggedPosition(data);
    ActiveShadow(true);
    tween.clear();
    tween.addObjectTween(&_dragObject->Owner(),
                         {To(TweenType::XSCALE, _origScale.x, 0.2f), To(TweenType::YSCALE, _origScale.y, 0.2f)}, false,
                         0);
    UpdateLayerOrder(_dragObject.Get(), 1);
  }
  _dragState = ItemState::Drag;
  if (Puzzle* board = Board()) board->OnItemTake(this);
}

void DragPuzzleItem::OnDrag(const engine::PointerEventData& data) {
  if (IsPrimaryPointer(data) && _dragState == ItemState::Drag) SetDraggedPosition(data);
}

void DragPuzzleItem::OnEndDrag(const engine::PointerEventData& data) {
  if (!IsPrimaryPointer(data) || _dragState != ItemState::Drag || !_dragObject) return;
  engine::Vector3 p = _dragObject->Position();
  p.z = 0;
  float d = (p - _dragTarget).Magnitude();
  if (d < MaxDistanceToItem()) {
    // A quick drop can cut off the growth begun in OnBeginDrag; DraggedToTarget sets the full
    // scale at the end.
    tween.clear();
    tween.addObjectTween(&_dragObject->Owner(),
                         {To(TweenType::X, _dragTarget.x, 0.2f, Easing::Sine::easeOut, p.x),
                          To(TweenType::Y, _dragTarget.y, 0.2f, Easing::Sine::easeOut, p.y),
                          MaterialTo(TweenType::XMATPARAM, "_ShadowOffset", 0, 0.2f),
                          MaterialTo(TweenType::YMATPARAM, "_ShadowOffset", 0, 0.2f),
                          MaterialTo(TweenType::AMATPARAM, "_ShadowColor", 0, 0.2f)},
                         false, 0);
    CatchInputs(false);
    _dragState = ItemState::ToTarget;
    // Matches the 0.2 s of the tweens above, so the landing is settled when the flight is over.
    // Change both together.
    StartTimed("DraggedToTarget", 0.2f);
  } else {
    CatchInputs(true);
    _dragState = ItemState::Wait;
    StartTimed("SmartWait", 0.1f);
  }
}

engine::Routine DragPuzzleItem::DraggedToTarget(float time) {
  co_await engine::WaitSeconds(time);
  // Cleared once the wait is over, so that disabling the slot later does not make OnEnable run the
  // landing again.
  _pending = {};
  engine::Transform* piece = _dragObject.Get();
  UpdateLayerOrder(piece, 0);
  tween.clear();
  if (piece) piece->SetLocalScale(_origScale);
  ActiveShadow(false);
  // _dragState stays ToTarget, so neither a new drag nor UpdatePlacePosition takes the landed
  // piece away.
  if (Puzzle* board = Board()) board->OnItemInPlace(this);
}

engine::Routine DragPuzzleItem::SmartWait(float waitTime) {
  co_await engine::WaitSeconds(waitTime);
  _pending = {};
  if (!_dragObject) {
    Release();
    co_return;
  }
  engine::Vector3 slot = GetButtonPosition();
  engine::Vector3 scale = _dragObject->LossyScale();
  tween.clear();
  tween.addObjectTween(&_dragObject->Owner(),
                       {To(TweenType::X, slot.x, 0.5f, Easing::Sine::easeOut),
                        To(TweenType::Y, slot.y, 0.5f, Easing::Sine::easeOut),
                        To(TweenType::XSCALE, _buttonScale.x, 0.5f, Easing::Linear::easeNone, scale.x),
                        To(TweenType::YSCALE, _buttonScale.y, 0.5f, Easing::Linear::easeNone, scale.y)},
                       false, 0);
  CatchInputs(false);
  _dragState = ItemState::Back;
  StartTimed("DraggedToBack", 0.5f);
  // No longer busy: a place left empty above it meanwhile can take the piece now.
  if (Puzzle* board = Board()) board->PassPiecesUp();
}

engine::Routine DragPuzzleItem::DraggedToBack(float time) {
  co_await engine::WaitSeconds(time);
  // Clears only its own entry, since _pending may name a different routine by now.
  if (_pending.name == "DraggedToBack") _pending = {};
  UpdateLayerOrder(_dragObject.Get(), 0);
  tween.clear();
  // Sets the exact slot scale, which also serves the flight from ChangeItem, whose tweens move
  // only the position.
  if (_dragObject) _dragObject->SetLocalScale(_buttonScale);
  // From Stay on, UpdatePlacePosition puts the piece exactly on the slot, even if the slot moved
  // during the flight.
  _dragState = ItemState::Stay;
}

void DragPuzzleItem::ChangeItem(DragPuzzleItem* item) {
  if (!item || !item->_dragObject) {
    Release();
    return;
  }
  if (item->Busy() || item == this) return;
  _dragObject = item->_dragObject;
  _dragTarget = item->_dragTarget;
  _buttonScale = item->_buttonScale;
  _origScale = item->_origScale;
  item->Release();

  engine::Vector3 slot = GetButtonPosition();
  tween.clear();
  tween.addObjectTween(&_dragObject->Owner(),
                       {To(TweenType::X, slot.x, 0.5f, Easing::Sine::easeIn),
                        To(TweenType::Y, slot.y, 0.5f, Easing::Sine::easeInOut)},
                       false, 0);
  _dragState = ItemState::Back;
  StartTimed("DraggedToBack", 0.5f);
}

void DragPuzzleItem::Release() {
  // The piece's new owner moves it from now on; a movement or a wait of this slot must not pull
  // it back, nor leave the slot catching touches for a piece it no longer has.
  tween.clear();
  _dragObject.Reset();
  if (!_pending.name.empty()) StopTimed(_pending.name.c_str());
  _pending = {};
  _interrupted = false;
  CatchInputs(false);
  _dragState = ItemState::Stay;
}

void DragPuzzleItem::ActiveShadow(bool shadow) {
  if (!_dragObject) return;
  Utils::GetMaterial(_dragObject->Owner()).SetShader(shadow ? _shaderWithShadow : _shaderNoShadow);
}

// Scales the slot, not the piece. After a miss the slot stays enlarged, even through a new grab,
// until SmartWait finishes or a drop hits.
void DragPuzzleItem::CatchInputs(bool flag) {
  float s = flag ? kCatchScale : 1.0f;
  GetTransform().SetLocalScale({s, s, s});
}

}  // namespace plumwick

ENGINE_REGISTER_COMPONENT(plumwick::DragPuzzleItem, "DragPuzzleItem")
