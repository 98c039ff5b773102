// PhysicsState: what the physics world keeps for each collider and body taking part, and the
// small 2D affine map it places shapes with. Internal to engine/physics.
#pragma once

#include <box2d/box2d.h>

#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
struct BodyState;

// x' = a x + b y + tx,  y' = c x + d y + ty
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Affine2 FromMatrix(const Matrix4x4& m) {
    return {m.At(0, 0), m.At(0, 1), m.At(1, 0), m.At(1, 1), m.At(0, 3), m.At(1, 3)};
  }
  // The inverse of a rigid placement (rotation, then translation).
  static Affine2 InverseOf(const b2Transform& xf) {
    float cs = xf.q.c, sn = xf.q.s;
    return {cs, sn, -sn, cs, -(cs * xf.p.x + sn * xf.p.y), -(-sn * xf.p.x + cs * xf.p.y)};
  }
  Affine2 operator*(const Affine2& o) const {  // this after o
    return {a * o.a + b * o.c, a * o.b + b * o.d, c * o.a + d * o.c, c * o.b + d * o.d,
            a * o.tx + b * o.ty + tx, c * o.tx + d * o.ty + ty};
  }
  b2Vec2 Apply(Vector2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
  // The larger stretch of the two axes, as a circle's radius scales.
  float MaxScale() const;
  // Equal up to rounding: small drifts of a body's write-back must not rebuild its shapes.
  bool Near(const Affine2& o) const;
};

struct ColliderState {
  Collider2D* collider = nullptr;
  b2Body* body = nullptr;        // the body the fixtures hang on
  bool ownsBody = false;         // a static body of its own (no Rigidbody2D)
  BodyState* attached = nullptr; // the Rigidbody2D it moves with, if any
  std::vector<b2Fixture*> fixtures;
  Affine2 built;                 // object space to body space when the fixtures were made
  bool dirty = true;             // outline or flags changed since
  bool warned = false;           // a faulty outline was reported once
};

struct BodyState {
  Rigidbody2D* rigidbody = nullptr;
  b2Body* body = nullptr;
  // The transform as last seen, and the body's pose written to it then: a transform that no
  // longer reads `seen` was moved by game code.
  b2Vec2 seenPosition{0, 0};
  float seenAngle = 0;
  b2Vec2 writtenPosition{0, 0};
  float writtenAngle = 0;
  bool massDirty = true;
};

inline b2BodyType ToBox2D(RigidbodyType2D type) {
  switch (type) {
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
    case RigidbodyType2D::Dynamic: break;
  }
  return b2_dynamicBody;
}

inline ColliderState* StateOf(b2Fixture* f) {
  return reinterpret_cast<ColliderState*>(f->GetUserData().pointer);
}

}  // namespace engine
