#include "engine/physics/Rigidbody2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

// The simulation divides by the mass.
constexpr float kMinMass = 1e-4f;

b2Body* BodyOf(BodyState* state) { return state ? state->body : nullptr; }

}  // namespace

Rigidbody2D::~Rigidbody2D() {
  if (PhysicsWorld* world = _world.Get()) world->RemoveBody(this);
}

void Rigidbody2D::OnEnable() { PhysicsWorld::Current().AddBody(this); }

void Rigidbody2D::OnDisable() {
  if (PhysicsWorld* world = _world.Get()) world->RemoveBody(this);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  _bodyType = type;
  if (b2Body* body = BodyOf(_state)) {
    body->SetType(ToBox2D(type));
    _state->massDirty = true;
  }
}

void Rigidbody2D::SetMass(float mass) {
  _mass = std::isfinite(mass) ? std::max(mass, kMinMass) : 1.0f;
  if (_state) _state->massDirty = true;
}

void Rigidbody2D::SetGravityScale(float scale) {
  _gravityScale = scale;
  if (b2Body* body = BodyOf(_state)) {
    body->SetGravityScale(scale);
    body->SetAwake(true);
  }
}

void Rigidbody2D::SetDrag(float drag) {
  _drag = drag;
  if (b2Body* body = BodyOf(_state)) body->SetLinearDamping(drag);
}

void Rigidbody2D::SetAngularDrag(float drag) {
  _angularDrag = drag;
  if (b2Body* body = BodyOf(_state)) body->SetAngularDamping(drag);
}

void Rigidbody2D::SetFixedRotation(bool fixed) {
  _fixedRotation = fixed;
  if (b2Body* body = BodyOf(_state)) {
    body->SetFixedRotation(fixed);
    _state->massDirty = true;
  }
}

Vector2 Rigidbody2D::Velocity() const {
  if (b2Body* body = BodyOf(_state)) return {body->GetLinearVelocity().x, body->GetLinearVelocity().y};
  return _velocity;
}

void Rigidbody2D::SetVelocity(Vector2 velocity) {
  _velocity = velocity;
  if (b2Body* body = BodyOf(_state)) body->SetLinearVelocity({velocity.x, velocity.y});
}

float Rigidbody2D::AngularVelocity() const {
  if (b2Body* body = BodyOf(_state)) return body->GetAngularVelocity() * kRad2Deg;
  return _angularVelocity;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  _angularVelocity = degreesPerSecond;
  if (b2Body* body = BodyOf(_state)) body->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
}

Vector2 Rigidbody2D::Position() const {
  if (b2Body* body = BodyOf(_state)) return {body->GetPosition().x, body->GetPosition().y};
  return GetTransform().Position().XY();
}

float Rigidbody2D::Rotation() const {
  if (b2Body* body = BodyOf(_state)) return body->GetAngle() * kRad2Deg;
  return GetTransform().EulerAngles().z;
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
  b2Body* body = BodyOf(_state);
  if (!body) return;
  if (_state->massDirty) _world->SyncTransforms();  // the impulse must meet the body's real mass
  if (mode == ForceMode2D::Impulse) body->ApplyLinearImpulseToCenter({force.x, force.y}, true);
  else body->ApplyForceToCenter({force.x, force.y}, true);
}

bool Rigidbody2D::IsAwake() const {
  b2Body* body = BodyOf(_state);
  return body && body->IsAwake();
}

void Rigidbody2D::WakeUp() {
  if (b2Body* body = BodyOf(_state)) body->SetAwake(true);
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::Rigidbody2D, "Rigidbody2D")
