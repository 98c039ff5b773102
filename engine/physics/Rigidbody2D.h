// Rigidbody2D: puts its scene object under the physics simulation. The colliders of the object
// and of its descendants (up to the next body) move with it.
//
// Notes
// - Dynamic bodies fall and are pushed; after every step the body writes its position and
//   rotation (about z) back to the transform. Kinematic bodies move only by their velocity and
//   push dynamic ones without being pushed. Static bodies stay where their transform puts them.
// - Setting the transform moves the body there at once (before the next step or probe).
// - A disabled Rigidbody2D takes no part; its colliders act as static ones meanwhile.
// - Values set before the body takes part (or while it is disabled) are kept and applied then.
// - Scene-file fields: "bodyType" (0 dynamic, 1 kinematic, 2 static), "mass", "gravityScale",
//   "drag", "angularDrag", "fixedRotation", "velocity", "angularVelocity".
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class PhysicsWorld;
struct BodyState;

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };

enum class ForceMode2D {
  Force,    // a force in newtons, applied over the next step
  Impulse,  // a change of momentum, at once
};

class Rigidbody2D : public Component {
 public:
  ~Rigidbody2D() override;

  RigidbodyType2D BodyType() const { return _bodyType; }
  void SetBodyType(RigidbodyType2D type);
  // Mass in kilograms, spread over the body's colliders by their areas (dynamic bodies only).
  float Mass() const { return _mass; }
  void SetMass(float mass);
  float GravityScale() const { return _gravityScale; }
  void SetGravityScale(float scale);
  float Drag() const { return _drag; }
  void SetDrag(float drag);
  float AngularDrag() const { return _angularDrag; }
  void SetAngularDrag(float drag);
  bool FixedRotation() const { return _fixedRotation; }
  void SetFixedRotation(bool fixed);

  // World units per second.
  Vector2 Velocity() const;
  void SetVelocity(Vector2 velocity);
  // Degrees per second, counter-clockwise.
  float AngularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);

  // Where the simulation has the body (its object's world position until it takes part).
  Vector2 Position() const;
  // Degrees about z.
  float Rotation() const;

  // At the body's centre of mass; dynamic bodies only.
  void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
  bool IsAwake() const;
  void WakeUp();
  // Enabled on an active object, so the simulation moves it.
  bool IsSimulated() const { return _state != nullptr; }

  static void Describe(TypeDescription<Rigidbody2D>& t) {
    t.Property("bodyType", &Rigidbody2D::BodyType, &Rigidbody2D::SetBodyType);
    t.Property("mass", &Rigidbody2D::Mass, &Rigidbody2D::SetMass);
    t.Property("gravityScale", &Rigidbody2D::GravityScale, &Rigidbody2D::SetGravityScale);
    t.Property("drag", &Rigidbody2D::Drag, &Rigidbody2D::SetDrag);
    t.Property("angularDrag", &Rigidbody2D::AngularDrag, &Rigidbody2D::SetAngularDrag);
    t.Property("fixedRotation", &Rigidbody2D::FixedRotation, &Rigidbody2D::SetFixedRotation);
    t.Property("velocity", &Rigidbody2D::Velocity, &Rigidbody2D::SetVelocity);
    t.Property("angularVelocity", &Rigidbody2D::AngularVelocity, &Rigidbody2D::SetAngularVelocity);
  }

 protected:
  void OnEnable() final;
  void OnDisable() final;

 private:
  friend class PhysicsWorld;

  RigidbodyType2D _bodyType = RigidbodyType2D::Dynamic;
  float _mass = 1;
  float _gravityScale = 1;
  float _drag = 0;
  float _angularDrag = 0.05f;
  bool _fixedRotation = false;
  // Kept while the body takes no part; the simulation holds them meanwhile.
  Vector2 _velocity;
  float _angularVelocity = 0;

  Ref<PhysicsWorld> _world;
  BodyState* _state = nullptr;
};

}  // namespace engine
