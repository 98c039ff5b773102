// Collider2D: the base of the 2D colliders (box, circle, polygon). A collider's shape lives in its
// scene object's space: its outline, moved by `offset`, then placed by the object's world
// position, rotation and scale. The physics world catches up with moved, turned and scaled
// objects before every step and every probe.
//
// Notes
// - A collider moves with the body (Rigidbody2D) of its own object or of the nearest ancestor
//   with an enabled one; without a body it is static.
// - Only a collider that is enabled on an object active in the hierarchy takes part: any other
//   is never found by a probe and touches nothing.
// - A solid collider pushes and gets the collision messages; a trigger pushes nothing and gets the
//   trigger messages. Two solid colliders touch when at least one of them is on a dynamic body;
//   a trigger touches any collider as long as not both sides are static (without a body, or on a
//   static one). The colliders of one body never touch each other.
// - Contact messages go to the collider's own scene object, after the physics step:
//     "OnCollisionEnter2D", "OnCollisionStay2D", "OnCollisionExit2D"   argument Collision2D
//     "OnTriggerEnter2D", "OnTriggerStay2D", "OnTriggerExit2D"         argument Collider2D*
//   An exit goes only to a side that got the enter; its other collider is nullptr when that
//   collider was destroyed.
// - Scene-file fields: "isTrigger", "offset", "friction", "bounciness", and each shape's own.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class PhysicsWorld;
class Rigidbody2D;
struct ColliderState;

// A collider's outline in its object's space, offset included.
struct ColliderGeometry {
  enum class Kind { Circle, Polygon };
  Kind kind = Kind::Polygon;
  Vector2 center;               // circle
  float radius = 0;             // circle
  std::vector<Vector2> points;  // polygon: an outline in either winding, convex or not
};

class Collider2D : public Component {
 public:
  ~Collider2D() override;

  bool IsTrigger() const { return _isTrigger; }
  void SetIsTrigger(bool trigger);
  Vector2 Offset() const { return _offset; }
  void SetOffset(Vector2 offset);
  float Friction() const { return _friction; }
  void SetFriction(float friction);
  // 0 stops dead, 1 bounces back at full speed.
  float Bounciness() const { return _bounciness; }
  void SetBounciness(float bounciness);

  // The body it moves with, or nullptr for a static collider.
  Rigidbody2D* AttachedRigidbody() const;
  // True when it takes part (see Notes) and the world point lies inside its shape.
  bool OverlapPoint(Vector2 point) const;

  // The outline in the object's space; the world builds the physical shape from it.
  virtual void Geometry(ColliderGeometry& out) const = 0;

  static void Describe(TypeDescription<Collider2D>& t) {
    t.Property("isTrigger", &Collider2D::IsTrigger, &Collider2D::SetIsTrigger);
    t.Property("offset", &Collider2D::Offset, &Collider2D::SetOffset);
    t.Property("friction", &Collider2D::Friction, &Collider2D::SetFriction);
    t.Property("bounciness", &Collider2D::Bounciness, &Collider2D::SetBounciness);
  }

 protected:
  void OnEnable() final;
  void OnDisable() final;
  // Subclasses call this whenever their outline changes.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;

  bool _isTrigger = false;
  Vector2 _offset;
  float _friction = 0.4f;
  float _bounciness = 0;

  Ref<PhysicsWorld> _world;        // while taking part
  ColliderState* _state = nullptr; // the world's record of it, while taking part
};

}  // namespace engine
