// ScrollRect: a scroll view. A finger drags its content inside the viewport; released, the
// content glides on (inertia, slowing by the deceleration rate) and, when it was pulled past the
// content's edges, springs back (elastic movement, in about `elasticity` seconds).
//
// Notes
// - Positions are the content's anchored position; bounds are the content's rectangle as seen in
//   the viewport's rectangle. Content smaller than the viewport is kept at its pivot's side.
// - normalizedPosition runs from 0 (content's left / bottom edge at the viewport's) to 1 (right /
//   top edge at the viewport's); setting it moves the content at once and stops that axis.
// - velocity is in interface units per second; it is measured while dragging and decays after.
//   Below 1 unit per second it counts as stopped, so a released view settles.
// - Movement types: 0 unrestricted, 1 elastic (pulled past the edges with resistance, springs
//   back), 2 clamped (never past the edges).
// - The view runs on real (unscaled) time, so it keeps its feel while the game is paused.
// - Only the finger that began a drag moves the content until it lifts.
// - Fields: "content", "viewport" (default: its own rectangle), "horizontal", "vertical" (true),
//   "movementType" (1), "elasticity" (0.1), "inertia" (true), "decelerationRate" (0.135).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
 public:
  enum class MovementType : int { Unrestricted = 0, Elastic = 1, Clamped = 2 };

  // Reports the normalized position whenever the content moved.
  UiEvent<Vector2> onValueChanged;

  RectTransform* Content() const { return _content.Get(); }
  void SetContent(RectTransform* content) { _content = content; }
  RectTransform* Viewport() const;
  void SetViewport(RectTransform* viewport) { _viewport = viewport; }
  bool Horizontal() const { return _horizontal; }
  void SetHorizontal(bool on) { _horizontal = on; }
  bool Vertical() const { return _vertical; }
  void SetVertical(bool on) { _vertical = on; }
  MovementType Movement() const { return _movementType; }
  void SetMovement(MovementType type) { _movementType = type; }
  float Elasticity() const { return _elasticity; }
  void SetElasticity(float seconds) { _elasticity = seconds; }
  bool Inertia() const { return _inertia; }
  void SetInertia(bool on) { _inertia = on; }
  float DecelerationRate() const { return _decelerationRate; }
  void SetDecelerationRate(float rate) { _decelerationRate = rate; }

  Vector2 Velocity() const { return _velocity; }
  void SetVelocity(Vector2 velocity) { _velocity = velocity; }
  void StopMovement() { _velocity = {}; }
  bool IsDragging() const { return _dragging; }

  Vector2 NormalizedPosition() const { return {HorizontalNormalizedPosition(), VerticalNormalizedPosition()}; }
  void SetNormalizedPosition(Vector2 position);
  float HorizontalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float value) { SetNormalizedPositionOnAxis(value, 0); }
  float VerticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float value) { SetNormalizedPositionOnAxis(value, 1); }

  // One step of the movement after a release (the per-frame update runs it).
  void Step(float deltaSeconds);

  void OnInitializePotentialDrag(const PointerEventData& data) override;
  void OnBeginDrag(const PointerEventData& data) override;
  void OnDrag(const PointerEventData& data) override;
  void OnEndDrag(const PointerEventData& data) override;

  static void Describe(TypeDescription<ScrollRect>& t) {
    t.Field("content", &ScrollRect::_content).Field("viewport", &ScrollRect::_viewport);
    t.Field("horizontal", &ScrollRect::_horizontal).Field("vertical", &ScrollRect::_vertical);
    t.Field("movementType", &ScrollRect::_movementType).Field("elasticity", &ScrollRect::_elasticity);
    t.Field("inertia", &ScrollRect::_inertia).Field("decelerationRate", &ScrollRect::_decelerationRate);
    t.Field("onValueChanged", &ScrollRect::onValueChanged);
  }

 protected:
  void OnCreate() override { RectTransform::Ensure(Owner()); }
  void OnDisable() override;
  void OnUpdate() override;

 private:
  struct Bounds {
    Vector2 min, max;
    Vector2 Size() const { return max - min; }
  };
  Bounds ViewBounds() const;
  Bounds ContentBounds() const;
  // How far the content must move (after moving by `delta`) to be back inside its limits.
  Vector2 CalculateOffset(Vector2 delta) const;
  void SetContentAnchoredPosition(Vector2 position);
  void SetNormalizedPositionOnAxis(float value, int axis);
  // The screen point in the viewport's plane.
  Vector2 ViewportPoint(Vector2 screen) const;

  Ref<RectTransform> _content;
  Ref<RectTransform> _viewport;
  bool _horizontal = true;
  bool _vertical = true;
  MovementType _movementType = MovementType::Elastic;
  float _elasticity = 0.1f;
  bool _inertia = true;
  float _decelerationRate = 0.135f;

  Vector2 _velocity{};
  bool _dragging = false;
  int _dragPointer = 0;
  Vector2 _pointerStart{};
  Vector2 _contentStart{};
  Vector2 _previousPosition{};
  bool _hasPrevious = false;
};

// Moves `current` towards `target` like a critically damped spring that takes about
// `smoothTime` seconds; `velocity` carries the speed from call to call.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaSeconds);

}  // namespace engine
