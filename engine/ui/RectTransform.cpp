#include "engine/ui/RectTransform.h"

#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {

// Raised whenever the anchors, pivot or size delta of any rect transform change: every size kept
// from before may be stale then.
uint64_t g_layoutVersion = 1;

// Self first, then every rect transform reached through rect transforms, parents before children.
void CollectRectTree(RectTransform* rt, std::vector<std::pair<RectTransform*, Vector2>>& out) {
  out.emplace_back(rt, rt->AnchoredPosition());
  // Stops at a plain transform: a rect transform below one measures against a parent of size 0,
  // which this change can't affect.
  for (Transform* child : rt->Children())
    if (auto* childRect = dynamic_cast<RectTransform*>(child)) CollectRectTree(childRect, out);
}

}  // namespace

RectTransform& RectTransform::Ensure(SceneObject& object) {
  if (auto* rt = Of(object)) return *rt;
  return *object.AddComponent<RectTransform>();
}

RectTransform* RectTransform::Of(const SceneObject& object) {
  return dynamic_cast<RectTransform*>(&object.GetTransform());
}

template <class F>
void RectTransform::KeepAnchoredPositions(F change) {
  // Read before the change, since anchored positions are computed from the very values about to
  // change.
  std::vector<std::pair<RectTransform*, Vector2>> kept;
  CollectRectTree(this, kept);
  change();
  // Raised before restoring, or SetAnchoredPosition would use stale sizes. Example: a parent with
  // a centred pivot grows from 200 to 300 wide; a child anchored to its right edge at -20 moves
  // from local x 80 to 130.
  ++g_layoutVersion;
  for (auto& [rt, anchored] : kept) rt->SetAnchoredPosition(anchored);
}

void RectTransform::SetAnchorMin(Vector2 v) {
  if (v == _anchorMin) return;
  KeepAnchoredPositions([&] { _anchorMin = v; });
}

void RectTransform::SetAnchorMax(Vector2 v) {
  if (v == _anchorMax) return;
  KeepAnchoredPositions([&] { _anchorMax = v; });
}

void RectTransform::SetPivot(Vector2 v) {
  if (v == _pivot) return;
  KeepAnchoredPositions([&] { _pivot = v; });
}

void RectTransform::SetSizeDelta(Vector2 v) {
  if (v == _sizeDelta) return;
  KeepAnchoredPositions([&] { _sizeDelta = v; });
}

Rect RectTransform::ParentRect() const {
  if (auto* parent = dynamic_cast<const RectTransform*>(Parent())) return parent->GetRect();
  return {};
}

Vector2 RectTransform::Size() const {
  const bool keep = Engine::Exists();
  const uint64_t structure = keep ? Engine::Current().StructureVersion() : 0;
  if (keep && _sizeKnown && _sizeAtLayout == g_layoutVersion && _sizeAtStructure == structure) return _size;
  Vector2 parentSize = ParentRect().size();
  const Vector2 size{parentSize.x * (_anchorMax.x - _anchorMin.x) + _sizeDelta.x,
                     parentSize.y * (_anchorMax.y - _anchorMin.y) + _sizeDelta.y};
  if (keep) _size = size, _sizeAtLayout = g_layoutVersion, _sizeAtStructure = structure, _sizeKnown = true;
  return size;
}

void RectTransform::SetSize(Vector2 size) {
  Vector2 parentSize = ParentRect().size();
  SetSizeDelta({size.x - parentSize.x * (_anchorMax.x - _anchorMin.x),
                size.y - parentSize.y * (_anchorMax.y - _anchorMin.y)});
}

Rect RectTransform::GetRect() const {
  Vector2 size = Size();
  return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

Vector2 RectTransform::AnchorReference() const {
  Rect parent = ParentRect();
  return {parent.x + parent.width * (_anchorMin.x + (_anchorMax.x - _anchorMin.x) * _pivot.x),
          parent.y + parent.height * (_anchorMin.y + (_anchorMax.y - _anchorMin.y) * _pivot.y)};
}

Vector2 RectTransform::AnchoredPosition() const { return LocalPosition().XY() - AnchorReference(); }

void RectTransform::SetAnchoredPosition(Vector2 v) {
  Vector2 xy = AnchorReference() + v;
  Vector3 local = LocalPosition();
  if (local.x == xy.x && local.y == xy.y) return;
  SetLocalPosition({xy.x, xy.y, local.z});
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  Rect r = GetRect();
  const Matrix4x4& m = LocalToWorldMatrix();
  return {m.MultiplyPoint({r.xMin(), r.yMin(), 0}), m.MultiplyPoint({r.xMax(), r.yMin(), 0}),
          m.MultiplyPoint({r.xMax(), r.yMax(), 0}), m.MultiplyPoint({r.xMin(), r.yMax(), 0})};
}

Vector2 RectTransform::WorldToLocalPoint(Vector2 world) const {
  // Intersect the line through the world point along the view axis (z) with the local plane,
  // so that an element rotated about x or y still answers sensibly.
  Matrix4x4 inverse = WorldToLocalMatrix();
  Vector3 p = inverse.MultiplyPoint({world.x, world.y, 0});
  Vector3 axis = inverse.MultiplyVector({0, 0, 1});
  // Steps along the axis until local z is 0. An element seen edge-on has axis.z 0 and no such
  // point, so p keeps its x and y.
  if (axis.z != 0) p = p - axis * (p.z / axis.z);
  return p.XY();
}

bool RectTransform::ContainsWorldPoint(Vector2 world) const {
  Rect r = GetRect();
  Vector2 p = WorldToLocalPoint(world);
  // Inclusive on every edge, so that a point on the border of a full-screen element counts.
  return p.x >= r.xMin() && p.x <= r.xMax() && p.y >= r.yMin() && p.y <= r.yMax();
}

void RectTransform::CopyLocalFrom(const Transform& other) {
  if (auto* rt = dynamic_cast<const RectTransform*>(&other)) {
    _anchorMin = rt->_anchorMin;
    _anchorMax = rt->_anchorMax;
    _pivot = rt->_pivot;
    _sizeDelta = rt->_sizeDelta;
    ++g_layoutVersion;
  }
  Transform::CopyLocalFrom(other);
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::RectTransform, "RectTransform")
