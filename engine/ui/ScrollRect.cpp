#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float& At(Vector3& v, int axis) { return axis == 0 ? v.x : v.y; }

// How far content pulled `overStretching` past an edge moves: less and less the further it goes.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0;
  // Levels off towards viewSize: in a view of 100, a stretch of 100 gives about 35.5 and one of
  // 1000 about 84.6.
  return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}

// Offsets smaller than this are closed at once, so a released view comes to rest exactly.
constexpr float kSettleDistance = 0.01f;

}  // namespace

// Takes one step of a critically damped spring; the caller keeps velocity between calls. From 0 at
// rest towards 100, with smoothTime 0.1 and a step of 0.02, omega is 20, decay about 0.67 and the
// result about 6.2.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaSeconds) {
  smoothTime = std::max(0.0001f, smoothTime);
  if (deltaSeconds <= 0) return current;
  float omega = 2 / smoothTime;
  float x = omega * deltaSeconds;
  float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * deltaSeconds;
  velocity = (velocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // Never overshoot the target.
  if ((target - current > 0) == (output > target)) {
    output = target;
    velocity = 0;
  }
  return output;
}

RectTransform* ScrollRect::Viewport() const {
  if (_viewport) return _viewport.Get();
  return RectTransform::Of(Owner());
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
  const RectTransform* view = Viewport();
  if (!view) return {};
  Rect r = view->GetRect();
  return {{r.xMin(), r.yMin()}, {r.xMax(), r.yMax()}};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
  const RectTransform* view = Viewport();
  const RectTransform* content = _content.Get();
  if (!view || !content) return {};
  Matrix4x4 toView = view->WorldToLocalMatrix();
  Bounds b{{1e30f, 1e30f}, {-1e30f, -1e30f}};
  for (const Vector3& corner : content->GetWorldCorners()) {
    Vector3 p = toView.MultiplyPoint(corner);
    b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
    b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
  }
  // Content smaller than the view counts as view-sized, kept at the side of its pivot.
  Vector2 viewSize = ViewBounds().Size();
  Vector2 size = b.Size();
  Vector2 centre = (b.min + b.max) * 0.5f;
  Vector2 pivot = content->Pivot();
  for (int axis = 0; axis < 2; ++axis) {
    float excess = At(viewSize, axis) - At(size, axis);
    if (excess > 0) {
      At(centre, axis) -= excess * (At(pivot, axis) - 0.5f);
      At(size, axis) = At(viewSize, axis);
    }
  }
  return {centre - size * 0.5f, centre + size * 0.5f};
}

Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset{};
  if (_movementType == MovementType::Unrestricted || !_content) return offset;
  Bounds c = ContentBounds();
  Bounds v = ViewBounds();
  if (_horizontal) {
    float min = c.min.x + delta.x, max = c.max.x + delta.x;
    if (min > v.min.x) offset.x = v.min.x - min;
    else if (max < v.max.x) offset.x = v.max.x - max;
  }
  if (_vertical) {
    float min = c.min.y + delta.y, max = c.max.y + delta.y;
    if (max < v.max.y) offset.y = v.max.y - max;
    else if (min > v.min.y) offset.y = v.min.y - min;
  }
  return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
  RectTransform* content = _content.Get();
  if (!content) return;
  Vector2 current = content->AnchoredPosition();
  if (!_horizontal) position.x = current.x;
  if (!_vertical) position.y = current.y;
  if (!(position == current)) content->SetAnchoredPosition(position);
}

float ScrollRect::HorizontalNormalizedPosition() const {
  Bounds c = ContentBounds(), v = ViewBounds();
  float hidden = c.Size().x - v.Size().x;
  // With nothing hidden the division would be by about zero, so the answer is one end or the
  // other.
  if (hidden <= 1e-4f) return v.min.x > c.min.x ? 1.0f : 0.0f;
  return (v.min.x - c.min.x) / hidden;
}

float ScrollRect::VerticalNormalizedPosition() const {
  Bounds c = ContentBounds(), v = ViewBounds();
  float hidden = c.Size().y - v.Size().y;
  if (hidden <= 1e-4f) return v.min.y > c.min.y ? 1.0f : 0.0f;
  return (v.min.y - c.min.y) / hidden;
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
  SetNormalizedPositionOnAxis(position.x, 0);
  SetNormalizedPositionOnAxis(position.y, 1);
}

void ScrollRect::SetNormalizedPositionOnAxis(float value, int axis) {
  RectTransform* content = _content.Get();
  if (!content) return;
  Bounds c = ContentBounds(), v = ViewBounds();
  float hidden = At(c.Size(), axis) - At(v.Size(), axis);
  float contentMin = At(v.min, axis) - value * hidden;
  Vector3 local = content->LocalPosition();
  float wanted = At(local, axis) + contentMin - At(c.min, axis);
  if (std::fabs(At(local, axis) - wanted) > kSettleDistance) {
    At(local, axis) = wanted;
    content->SetLocalPosition(local);
    At(_velocity, axis) = 0;
  }
}

Vector2 ScrollRect::ViewportPoint(Vector2 screen) const {
  const RectTransform* view = Viewport();
  if (!view) return screen;
  const Canvas* canvas = Canvas::RootOf(view->Owner());
  const Vector3 world = canvas ? canvas->ScreenToWorldPoint(screen) : Vector3{screen.x, screen.y, 0};
  return view->WorldToLocalPoint({world.x, world.y});
}

void ScrollRect::OnInitializePotentialDrag(const PointerEventData&) {
  if (!_dragging) _velocity = {};
}

void ScrollRect::OnBeginDrag(const PointerEventData& data) {
  if (_dragging || !_content || !IsActiveAndEnabled()) return;
  _pointerStart = ViewportPoint(data.position);
  _contentStart = _content->AnchoredPosition();
  _dragPointer = data.pointerId;
  _dragging = true;
}

void ScrollRect::OnDrag(const PointerEventData& data) {
  if (!_dragging || data.pointerId != _dragPointer || !_content) return;
  Vector2 position = _contentStart + (ViewportPoint(data.position) - _pointerStart);
  Vector2 offset = CalculateOffset(position - _content->AnchoredPosition());
  position += offset;
  if (_movementType == MovementType::Elastic) {
    Vector2 viewSize = ViewBounds().Size();
    if (offset.x != 0) position.x -= RubberDelta(offset.x, viewSize.x);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, viewSize.y);
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(const PointerEventData& data) {
  if (data.pointerId == _dragPointer) _dragging = false;
}

void ScrollRect::OnDisable() {
  _dragging = false;
  _velocity = {};
}

void ScrollRect::OnUpdate() { Step(Engine::Current().UnscaledDeltaTime()); }

void ScrollRect::Step(float dt) {
  RectTransform* content = _content.Get();
  if (!content || dt <= 0) return;
  Vector2 offset = CalculateOffset({});
  if (!_dragging && (!(offset == Vector2{}) || !(_velocity == Vector2{}))) {
    Vector2 position = content->AnchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
      if (_movementType == MovementType::Elastic && At(offset, axis) != 0) {
        if (std::fabs(At(offset, axis)) < kSettleDistance) {
          At(position, axis) += At(offset, axis);
          At(_velocity, axis) = 0;
          continue;
        }
        float speed = At(_velocity, axis);
        At(position, axis) = SmoothDamp(At(position, axis), At(position, axis) + At(offset, axis), speed, _elasticity, dt);
        if (std::fabs(speed) < 1) speed = 0;
        At(_velocity, axis) = speed;
      } else if (_inertia) {
        At(_velocity, axis) *= std::pow(_decelerationRate, dt);
        if (std::fabs(At(_velocity, axis)) < 1) At(_velocity, axis) = 0;
        At(position, axis) += At(_velocity, axis) * dt;
      } else {
        At(_velocity, axis) = 0;
      }
    }
    if (_movementType == MovementType::Clamped) position += CalculateOffset(position - content->AnchoredPosition());
    SetContentAnchoredPosition(position);
  }
  Vector2 now = content->AnchoredPosition();
  if (_dragging && _inertia && _hasPrevious) {
    Vector2 measured = (now - _previousPosition) / dt;
    _velocity = Vector2::Lerp(_velocity, measured, dt * 10);
  }
  bool moved = !_hasPrevious || !(now == _previousPosition);
  _previousPosition = now;
  _hasPrevious = true;
  if (moved) onValueChanged.Invoke(NormalizedPosition());
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::ScrollRect, "ScrollRect")
