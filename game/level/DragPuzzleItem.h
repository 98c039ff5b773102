// DragPuzzleItem: one slot of the side panel and the controller of the puzzle piece that sits in
// it. The slot is an invisible interface element that hears the drag callbacks; the piece is a
// world object (a clone of the board's piece template) that the slot places over itself, lets
// follow the finger, judges when dropped, and flies into its place or back to the slot.
//
//   Stay      the piece rests over the slot and follows it every frame (or there is no piece)
//   Drag      the piece follows the finger
//   Wait      dropped away from its place: for 0.1 s a touch almost anywhere grabs it again
//   Back      flying to the slot
//   ToTarget  flying into its place, or landed there
//
// Notes
// - Only the primary finger (the first one down of a gesture, whatever its platform id) drags;
//   others are ignored, so at most one piece moves under a finger.
// - A drop counts when the piece's centre is strictly closer to its place than the board's snap
//   distance; with the magnet on, coming within half of it ends the drag at once, and the real
//   end of that gesture is ignored.
// - Every movement runs in the slot's own tween set, which is cleared before each new one.
// - Positions of a piece are world points at z 0, the plane the puzzle camera looks at.
// - Hiding the panel (the pause hides the whole in-game interface) stops the slot's routines; a
//   wait or flight cut short that way is taken up again for its remaining time when the slot is
//   shown again, and a drag cut short counts as a drop where the piece is, so that no piece is
//   left stuck in the air or unable to land.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/PointerEvents.h"
#include "game/tween/Tween.h"

namespace plumwick {

class DragPuzzleItem : public engine::Component,
                       public engine::IBeginDragHandler,
                       public engine::IDragHandler,
                       public engine::IEndDragHandler {
 public:
  enum class ItemState : int32_t { Stay = 0, Drag = 1, Wait = 2, Back = 3, ToTarget = 4 };

  // How much the slot's touch area grows while a missed piece waits for a new grab.
  static constexpr float kCatchScale = 30;

  // The slot's place in the side panel, 0 for the first in hierarchy order.
  int32_t _id = 0;

  int32_t Id() const { return _id; }
  // The snap distance of this piece as the screen shows it now (SnapDistance.h); the board's
  // value is its floor.
  float MaxDistanceToItem() const;
  ItemState State() const { return _dragState; }
  // The piece, or nullptr when the slot holds none.
  engine::Transform* GetDragged() const { return _dragObject.Get(); }
  // The piece's place in the world (z 0).
  engine::Vector3 DragTarget() const { return _dragTarget; }
  engine::Vector3 ButtonScale() const { return _buttonScale; }
  // The piece's size while it rests in the slot; the panel's layout sets it to fit the slot.
  void SetButtonScale(engine::Vector3 scale) { _buttonScale = scale; }
  engine::Vector3 OrigScale() const { return _origScale; }

  // Takes a freshly dealt piece: remembers its place and full size, fits it into the slot.
  void InitItem(engine::Transform* obj, engine::Vector3 target, engine::Vector2 scaleKoef);
  // Takes over the piece of `item` (which lets go of it) and flies it here; with no item or an
  // empty one, lets go of its own piece. A piece under a finger, waiting for a new grab or flying
  // into its place (a busy item) is never taken: nothing changes then.
  void ChangeItem(DragPuzzleItem* item);
  // The piece is under a finger, waits for a new grab, or flies into (or has reached) its place.
  bool Busy() const {
    return _dragState == ItemState::Drag || _dragState == ItemState::Wait || _dragState == ItemState::ToTarget;
  }
  // Lets go of the piece and of everything the slot was doing with it: the slot rests, empty,
  // with its normal touch area.
  void Release();

  void OnBeginDrag(const engine::PointerEventData& data) override;
  void OnDrag(const engine::PointerEventData& data) override;
  void OnEndDrag(const engine::PointerEventData& data) override;

  // The world point under the slot's centre.
  engine::Vector3 GetButtonPosition() const;

  // All piece movements of this slot.
  Tween tween;

  static void Describe(engine::TypeDescription<DragPuzzleItem>& t) {
    t.Field("_id", &DragPuzzleItem::_id)
        .Field("_shaderNoShadow", &DragPuzzleItem::_shaderNoShadow)
        .Field("_shaderWithShadow", &DragPuzzleItem::_shaderWithShadow)
        .Field("_buttonScale", &DragPuzzleItem::_buttonScale);
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

 private:
  void UpdatePlacePosition();
  void SetDraggedPosition(const engine::PointerEventData& data);
  void ActiveShadow(bool shadow);
  void CatchInputs(bool flag);

  engine::Routine DraggedToBack(float time);
  engine::Routine DraggedToTarget(float time);
  engine::Routine SmartWait(float waitTime);
  // Starts one of the three routines by name and remembers when it is due.
  void StartTimed(const char* name, float seconds);
  void StopTimed(const char* name);
  // The timed routine under way: its name (empty when none) and the game time it is due at.
  struct Pending {
    std::string name;
    double dueAt = 0;
  };
  Pending _pending;
  bool _interrupted = false;

  std::string _shaderNoShadow = "Custom/MaskShader";
  std::string _shaderWithShadow = "Custom/MaskShadowShader";
  engine::Vector3 _buttonScale{0.9f, 0.9f, 0};
  engine::Vector3 _origScale{1, 1, 1};
  engine::Ref<engine::Transform> _dragObject;
  engine::Vector3 _dragTarget;
  engine::Ref<engine::Camera> _mainCamera;
  engine::Ref<engine::Camera> _uiCamera;
  ItemState _dragState = ItemState::Stay;
};

}  // namespace plumwick
