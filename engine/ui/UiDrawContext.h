// UiDrawContext: what a canvas hands its graphics while it draws them — the quad renderer, the
// clip rectangles of the masks above, and the interface's shared materials.
//
// Notes
// - Coordinates are the canvas's world: screen pixels (origin bottom-left) under a screen-space
//   canvas, the camera's world under a canvas drawn by a camera.
// - Clipping cuts axis-aligned quads to the clip rectangle, texture coordinates included; a
//   rotated or mirrored quad is drawn whole when it touches the clip rectangle and dropped when it
//   does not.
#pragma once

#include <optional>

#include "engine/render/Material.h"
#include "engine/render/QuadRenderer.h"

namespace engine {

class UiDrawContext {
 public:
  explicit UiDrawContext(QuadRenderer& out) : _out(out) {}

  QuadRenderer& Out() const { return _out; }

  void Submit(Quad quad);

  // The rectangle that quads are cut to from now on (none: nothing is cut).
  void SetClip(std::optional<Rect> screenRect) { _clip = screenRect; }
  std::optional<Rect> Clip() const { return _clip; }

  // The shared materials of images ("UI/Default") and texts ("UI/Text").
  static const Material& DefaultMaterial();
  static const Material& TextMaterial();

 private:
  QuadRenderer& _out;
  std::optional<Rect> _clip;
};

// The overlap of two rectangles (empty, with zero size, when they do not overlap).
Rect IntersectRects(Rect a, Rect b);
// The axis-aligned bounds of points in the plane.
Rect BoundsOf(const Vector3* points, int count);

}  // namespace engine
