// Physics2D: what game code asks of the 2D physics world of the current engine: probes into the
// caller's buffers, gravity and the fixed time step.
//
// Notes
// - Probes see the world as the transforms are now (moved objects carry their colliders along
//   first). They find solid colliders and triggers alike, but only colliders that take part
//   (enabled, on an active object, not destroyed).
// - Results go into the caller's preallocated buffer, at most `capacity` of them, and the count
//   written is returned; the rest of the buffer is left alone. A null buffer or a capacity of 0
//   or less writes nothing.
// - Order: a line probe returns its hits in cast order, nearest first; colliders the line starts
//   in come first (fraction 0). Ties, and all hits of a point probe, go by the colliders'
//   creation order. A line from a point to the same point is the point probe.
// - `layerMask` selects scene-object layers, one bit per layer (0..31); every layer by default.
#pragma once

#include "engine/core/Math.h"
#include "engine/physics/Collision2D.h"

namespace engine {

class Collider2D;

struct Physics2D {
  static constexpr int kAllLayers = -1;

  static int OverlapPointNonAlloc(Vector2 point, Collider2D** results, int capacity, int layerMask = kAllLayers);
  // The first collider at the point (in creation order), or nullptr.
  static Collider2D* OverlapPoint(Vector2 point, int layerMask = kAllLayers);

  static int LinecastNonAlloc(Vector2 start, Vector2 end, RaycastHit2D* results, int capacity,
                              int layerMask = kAllLayers);
  // The nearest hit of the line, or an empty hit (it tests false).
  static RaycastHit2D Linecast(Vector2 start, Vector2 end, int layerMask = kAllLayers);
  // A line from `origin` along `direction` for `distance` world units (at most kMaxDistance).
  static int RaycastNonAlloc(Vector2 origin, Vector2 direction, RaycastHit2D* results, int capacity,
                             float distance = kMaxDistance, int layerMask = kAllLayers);
  static constexpr float kMaxDistance = 1e5f;

  static Vector2 Gravity();  // (0, -9.81) until set
  static void SetGravity(Vector2 gravity);
  static float FixedTimeStep();  // 0.02 s until set
  static void SetFixedTimeStep(float seconds);
  // Brings colliders and bodies up to date with moved transforms (probes and steps do this).
  static void SyncTransforms();
};

}  // namespace engine
