// RectTransform: the transform of an interface element — a rectangle placed by anchors in its
// parent's rectangle. It takes the place of the plain transform of its scene object.
//
//   size              = parent size × (anchorMax − anchorMin) + sizeDelta
//   rect (local)      = (−pivot × size, size): the pivot sits at the local origin
//   anchor reference  = parent rect min + parent size × (anchorMin + (anchorMax − anchorMin) × pivot)
//   local position xy = anchor reference + anchoredPosition
//
// Notes
// - The local position is the truth; the anchored position is read from it. Changing the anchors,
//   pivot or size delta of an element keeps the anchored positions of the element and of every
//   rect transform below it, so children follow a resized parent the way their anchors say.
// - A parent that is not a rect transform counts as a rectangle of size 0 at its origin: there
//   the anchored position is the local position and the size is the size delta.
// - Under a screen-space canvas the world is the screen in pixels (origin bottom-left), so the
//   world corners are screen positions; under a canvas drawn by a camera they are points of that
//   camera's world (Canvas::WorldToScreenPoint turns them into screen positions).
// - Scene files: {"transform": {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1],
//   "pivot": [0, 1], "anchoredPosition": [20, -20], "sizeDelta": [200, 80]}}; the plain transform's
//   fields work too ("localPosition" sets x and y as well, so give one of the two).
// - The size is kept from one call to the next while no rect transform's anchors, pivot or size
//   delta changed and the engine's structure (re-parenting, transforms replaced) is the same:
//   interface trees are drawn every frame and rarely change shape, and each size depends on the
//   sizes of all the parents.
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"

namespace engine {

class RectTransform : public Transform {
 public:
  // The object's rect transform, replacing its plain transform first when it has none.
  static RectTransform& Ensure(SceneObject& object);
  // The object's rect transform, or nullptr.
  static RectTransform* Of(const SceneObject& object);

  Vector2 AnchorMin() const { return _anchorMin; }
  void SetAnchorMin(Vector2 v);
  Vector2 AnchorMax() const { return _anchorMax; }
  void SetAnchorMax(Vector2 v);
  Vector2 Pivot() const { return _pivot; }
  void SetPivot(Vector2 v);
  Vector2 SizeDelta() const { return _sizeDelta; }
  void SetSizeDelta(Vector2 v);
  Vector2 AnchoredPosition() const;
  void SetAnchoredPosition(Vector2 v);

  // The rectangle in local space (its origin is the pivot).
  Rect GetRect() const;
  Vector2 Size() const;
  // Sets the size delta so that the rectangle has this size with the current anchors.
  void SetSize(Vector2 size);

  // The rectangle's corners in world space: bottom-left, bottom-right, top-right, top-left.
  std::array<Vector3, 4> GetWorldCorners() const;
  // The world point in this element's local plane.
  Vector2 WorldToLocalPoint(Vector2 world) const;
  bool ContainsWorldPoint(Vector2 world) const;

  void CopyLocalFrom(const Transform& other) override;

  static void Describe(TypeDescription<RectTransform>& t) {
    t.Base<Transform>();
    t.Property("anchorMin", &RectTransform::AnchorMin, &RectTransform::SetAnchorMin);
    t.Property("anchorMax", &RectTransform::AnchorMax, &RectTransform::SetAnchorMax);
    t.Property("pivot", &RectTransform::Pivot, &RectTransform::SetPivot);
    t.Property("sizeDelta", &RectTransform::SizeDelta, &RectTransform::SetSizeDelta);
    t.Property("anchoredPosition", &RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition);
  }

 private:
  Rect ParentRect() const;
  Vector2 AnchorReference() const;
  // Runs `change` keeping the anchored positions of this element and of the rect transforms below.
  template <class F>
  void KeepAnchoredPositions(F change);

  Vector2 _anchorMin{0.5f, 0.5f};
  Vector2 _anchorMax{0.5f, 0.5f};
  Vector2 _pivot{0.5f, 0.5f};
  Vector2 _sizeDelta{100, 100};
  // The size as last computed, and what it was computed at (see the notes).
  mutable Vector2 _size;
  mutable uint64_t _sizeAtLayout = 0, _sizeAtStructure = 0;
  mutable bool _sizeKnown = false;
};

}  // namespace engine
