/*
 * Derives an element's size and place from its parent's rectangle. Size climbs the parent chain
 * through ParentRect and GetRect, and keeps its result until the global layout version or the
 * engine's structure version changes. The setters for anchors, pivot and size delta go through
 * KeepAnchoredPositions, which records the subtree's anchored positions, applies the change,
 * raises the layout version and puts the positions back.
 */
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
  // An equal value returns early and leaves the kept sizes valid.
  if (v == anchorMin_) return;
  KeepAnchoredPositions([&] { anchorMin_ = v; });
}

void RectTransform::SetAnchorMax(Vector2 v) {
  if (v == anchorMax_) return;
  KeepAnchoredPositions([&] { anchorMax_ = v; });
}

void RectTransform::SetPivot(Vector2 v) {
  if (v == pivot_) return;
  KeepAnchoredPositions([&] { pivot_ = v; });
}

void RectTransform::SetSizeDelta(Vector2 v) {
  if (v == sizeDelta_) return;
  KeepAnchoredPositions([&] { sizeDelta_ = v; });
}

Rect RectTransform::ParentRect() const {
  if (auto* parent = dynamic_cast<const RectTransform*>(Parent())) return parent->GetRect();
  return {};
}

Vector2 RectTransform::Size() const {
  // Without an engine there is no structure version to compare, so the size is computed on each
  // call and not kept.
  const bool keep = Engine::Exists();
  const uint64_t structure = keep ? Engine::Current().StructureVersion() : 0;
  if (keep && sizeKnown_ && sizeAtLayout_ == g_layoutVersion && sizeAtStructure_ == structure) return size_;
  Vector2 parentSize = ParentRect().size();
  // A parent 800 wide, anchors at 0.25 and 0.75 and a delta of -20 give 400 - 20 = 380.
  const Vector2 size{parentSize.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
                     parentSize.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
  if (keep) size_ = size, sizeAtLayout_ = g_layoutVersion, sizeAtStructure_ = structure, sizeKnown_ = true;
  return size;
}

void RectTransform::SetSize(Vector2 size) {
  Vector2 parentSize = ParentRect().size();
  // With anchors spanning half of a parent 800 wide, a width of 300 needs a delta of 300 - 400 =
  // -100.
  SetSizeDelta({size.x - parentSize.x * (anchorMax_.x - anchorMin_.x),
                size.y - parentSize.y * (anchorMax_.y - anchorMin_.y)});
}

Rect RectTransform::GetRect() const {
  Vector2 size = Size();
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vector2 RectTransform::AnchorReference() const {
  Rect parent = ParentRect();
  return {parent.x + parent.width * (anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x),
          parent.y + parent.height * (anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y)};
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
    // Written directly instead of through the setters, so nothing below is repositioned; the
    // version must therefore be raised here.
    anchorMin_ = rt->anchorMin_;
    anchorMax_ = rt->anchorMax_;
    pivot_ = rt->pivot_;
    sizeDelta_ = rt->sizeDelta_;
    ++g_layoutVersion;
  }
  Transform::CopyLocalFrom(other);
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::RectTransform, "RectTransform")
