/*
 * Static front for the current PhysicsWorld: each call looks the world up afresh and holds no
 * state here. The single-result probes and the ray probe are built on the two buffer probes, so
 * they share their order and layer rules.
 */
#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsWorld.h"

namespace engine {

int Physics2D::OverlapPointNonAlloc(Vector2 point, Collider2D** results, int capacity, int layerMask) {
  return PhysicsWorld::Current().OverlapPoint(point, results, capacity, layerMask);
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
  Collider2D* first = nullptr;
  return OverlapPointNonAlloc(point, &first, 1, layerMask) ? first : nullptr;
}

int Physics2D::LinecastNonAlloc(Vector2 start, Vector2 end, RaycastHit2D* results, int capacity, int layerMask) {
  return PhysicsWorld::Current().Linecast(start, end, results, capacity, layerMask);
}

// The count can be ignored: without a hit the buffer is left alone, and `hit` keeps its null
// collider.
RaycastHit2D Physics2D::Linecast(Vector2 start, Vector2 end, int layerMask) {
  RaycastHit2D hit;
  LinecastNonAlloc(start, end, &hit, 1, layerMask);
  return hit;
}

int Physics2D::RaycastNonAlloc(Vector2 origin, Vector2 direction, RaycastHit2D* results, int capacity, float distance,
                               int layerMask) {
  // Written as a negation so that NaN is caught as well. A negative or NaN distance becomes 0,
  // which leaves a probe of the origin alone; the next line cuts infinity to kMaxDistance.
  if (!(distance >= 0)) distance = 0;
  distance = std::min(distance, kMaxDistance);
  return LinecastNonAlloc(origin, origin + direction.Normalized() * distance, results, capacity, layerMask);
}

Vector2 Physics2D::Gravity() { return PhysicsWorld::Current().Gravity(); }
void Physics2D::SetGravity(Vector2 gravity) { PhysicsWorld::Current().SetGravity(gravity); }
float Physics2D::FixedTimeStep() { return PhysicsWorld::Current().FixedTimeStep(); }
void Physics2D::SetFixedTimeStep(float seconds) { PhysicsWorld::Current().SetFixedTimeStep(seconds); }
void Physics2D::SyncTransforms() { PhysicsWorld::Current().SyncTransforms(); }

}  // namespace engine
