/*
 * Keeps a body's settings in fields and mirrors them into its Box2D body while one exists. The
 * setters store the value first, then pass it on or mark the mass as due for recomputing; without
 * a body the stored value simply waits. Velocity, position and rotation are read from the body
 * when there is one, otherwise from the fields or the transform.
 */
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
  if (PhysicsWorld* world = world_.Get()) world->RemoveBody(this);
}

void Rigidbody2D::OnEnable() { PhysicsWorld::Current().AddBody(this); }

void Rigidbody2D::OnDisable() {
  if (PhysicsWorld* world = world_.Get()) world->RemoveBody(this);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  bodyType_ = type;
  if (b2Body* body = BodyOf(state_)) {
    body->SetType(ToBox2D(type));
    // A changed type makes Box2D recompute the mass from the fixtures' density, so mass_ has to be
    // applied again.
    state_->massDirty = true;
  }
}

void Rigidbody2D::SetMass(float mass) {
  // NaN and infinity become 1, while zero and negative masses become kMinMass.
  mass_ = std::isfinite(mass) ? std::max(mass, kMinMass) : 1.0f;
  if (state_) state_->massDirty = true;
}

void Rigidbody2D::SetGravityScale(float scale) {
  gravityScale_ = scale;
  if (b2Body* body = BodyOf(state_)) {
    body->SetGravityScale(scale);
    // A sleeping body is not moved by gravity, so without this a resting one would ignore its new
    // scale.
    body->SetAwake(true);
  }
}

void Rigidbody2D::SetDrag(float drag) {
  drag_ = drag;
  if (b2Body* body = BodyOf(state_)) body->SetLinearDamping(drag);
}

void Rigidbody2D::SetAngularDrag(float drag) {
  angularDrag_ = drag;
  if (b2Body* body = BodyOf(state_)) body->SetAngularDamping(drag);
}

void Rigidbody2D::SetFixedRotation(bool fixed) {
  fixedRotation_ = fixed;
  if (b2Body* body = BodyOf(state_)) {
    body->SetFixedRotation(fixed);
    state_->massDirty = true;
  }
}

Vector2 Rigidbody2D::Velocity() const {
  if (b2Body* body = BodyOf(state_)) return {body->GetLinearVelocity().x, body->GetLinearVelocity().y};
  return velocity_;
}

void Rigidbody2D::SetVelocity(Vector2 velocity) {
  velocity_ = velocity;
  // Box2D ignores this for a static body; for others a non-zero velocity also wakes a sleeping
  // one.
  if (b2Body* body = BodyOf(state_)) body->SetLinearVelocity({velocity.x, velocity.y});
}

float Rigidbody2D::AngularVelocity() const {
  if (b2Body* body = BodyOf(state_)) return body->GetAngularVelocity() * kRad2Deg;
  return angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  angularVelocity_ = degreesPerSecond;
  if (b2Body* body = BodyOf(state_)) body->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
}

Vector2 Rigidbody2D::Position() const {
  if (b2Body* body = BodyOf(state_)) return {body->GetPosition().x, body->GetPosition().y};
  return GetTransform().Position().XY();
}

float Rigidbody2D::Rotation() const {
  // Box2D's angle does not wrap: a body that has turned twice reads 720.
  if (b2Body* body = BodyOf(state_)) return body->GetAngle() * kRad2Deg;
  return GetTransform().EulerAngles().z;
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
  b2Body* body = BodyOf(state_);
  // Without a body the force is dropped, not kept for later as a velocity is.
  if (!body) return;
  if (state_->massDirty) world_->SyncTransforms();  // the impulse must meet the body's real mass
  if (mode == ForceMode2D::Impulse) body->ApplyLinearImpulseToCenter({force.x, force.y}, true);
  else body->ApplyForceToCenter({force.x, force.y}, true);
}

bool Rigidbody2D::IsAwake() const {
  b2Body* body = BodyOf(state_);
  return body && body->IsAwake();
}

void Rigidbody2D::WakeUp() {
  if (b2Body* body = BodyOf(state_)) body->SetAwake(true);
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::Rigidbody2D, "Rigidbody2D")
