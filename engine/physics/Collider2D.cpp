#include "engine/physics/Collider2D.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

Collider2D::~Collider2D() {
  if (PhysicsWorld* world = _world.Get()) world->RemoveCollider(this);
}

void Collider2D::OnEnable() { PhysicsWorld::Current().AddCollider(this); }

void Collider2D::OnDisable() {
  if (PhysicsWorld* world = _world.Get()) world->RemoveCollider(this);
}

void Collider2D::ShapeChanged() {
  if (_state && _world) _state->dirty = true;
}

void Collider2D::SetIsTrigger(bool trigger) {
  if (trigger == _isTrigger) return;
  _isTrigger = trigger;
  ShapeChanged();
}

void Collider2D::SetOffset(Vector2 offset) {
  if (offset == _offset) return;
  _offset = offset;
  ShapeChanged();
}

void Collider2D::SetFriction(float friction) {
  if (friction == _friction) return;
  _friction = friction;
  ShapeChanged();
}

void Collider2D::SetBounciness(float bounciness) {
  if (bounciness == _bounciness) return;
  _bounciness = bounciness;
  ShapeChanged();
}

// A body that isn't simulated is passed over, and the search goes on to the ancestors.
Rigidbody2D* Collider2D::AttachedRigidbody() const {
  for (const Transform* t = &GetTransform(); t; t = t->Parent())
    if (Rigidbody2D* rigidbody = t->Owner().GetComponent<Rigidbody2D>(); rigidbody && rigidbody->IsSimulated())
      return rigidbody;
  return nullptr;
}

bool Collider2D::OverlapPoint(Vector2 point) const {
  PhysicsWorld* world = _world.Get();
  return world && world->Contains(*this, point);
}

}  // namespace engine
