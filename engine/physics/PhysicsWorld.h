// PhysicsWorld: the 2D simulation of the current engine, an EngineSystem. It keeps the colliders
// and bodies that take part, follows their transforms, steps the simulation in fixed steps of
// game time, delivers the contact messages after each step and answers the probes. Game code
// reaches it through Physics2D.
//
// Notes
// - One world per engine, made on first use (a collider or body taking part, a probe, a
//   setting) or explicitly with Current(); it lives as long as its engine.
// - Stepping is deterministic: a fixed time step (0.02 s unless set), game time accumulated
//   across frames (a time scale of 0 stops it), at most 8 steps in one frame (a longer stall
//   is dropped rather than caught up).
// - Before every step and every probe, moved, turned and scaled objects carry their colliders
//   and bodies along.
#pragma once

#include <box2d/box2d.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsState.h"

namespace engine {

class Collider2D;
class Rigidbody2D;

class PhysicsWorld : public Object, public EngineSystem {
 public:
  static constexpr int kMaxStepsPerFrame = 8;

  // The current engine's world, made now if it has none.
  static PhysicsWorld& Current();
  // The current engine's world, or nullptr when none was made.
  static PhysicsWorld* Find();
  ~PhysicsWorld() override;

  Vector2 Gravity() const;
  void SetGravity(Vector2 gravity);
  float FixedTimeStep() const { return _fixedStep; }
  void SetFixedTimeStep(float seconds);

  // Runs the simulation for `seconds` of game time (whole fixed steps; the rest carries over).
  void Simulate(float seconds);
  // Brings every collider and body up to date with its transform; probes do this themselves.
  void SyncTransforms();

  // See Physics2D for the probes.
  int OverlapPoint(Vector2 point, Collider2D** results, int capacity, int layerMask);
  int Linecast(Vector2 start, Vector2 end, RaycastHit2D* results, int capacity, int layerMask);
  bool Contains(const Collider2D& collider, Vector2 point);

  // The engine's frame: steps by the frame's scaled delta time.
  void StepPhysics() override;

  // Taking part and leaving, from the components' hooks.
  void AddCollider(Collider2D* collider);
  void RemoveCollider(Collider2D* collider);
  void AddBody(Rigidbody2D* rigidbody);
  void RemoveBody(Rigidbody2D* rigidbody);
  void BodyChanged(BodyState& state) { state.massDirty = true; }

 private:
  PhysicsWorld();

  void SyncBody(BodyState& state);
  void SyncCollider(ColliderState& state);
  void Attach(ColliderState& state, BodyState* body);
  void Detach(ColliderState& state);
  void ApplyMass(BodyState& state);
  void WriteBack(BodyState& state);
  void WakeBodiesNear(const ColliderState& state);
  static void WakeTouching(b2Body* body);
  BodyState* BodyFor(const Collider2D& collider) const;
  void Step();
  // Colliders under a point, each once, into _hits (fraction 0).
  void CollectPointHits(Vector2 point, int layerMask, Vector2 normal);

  struct SensorsApart : b2ContactFilter {
    // Triggers are tracked by the overlap test; the simulation makes no contacts for them.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
  };

  std::unique_ptr<b2World> _world;
  ContactTracker _tracker;
  SensorsApart _filter;
  std::vector<std::unique_ptr<ColliderState>> _colliders;
  std::vector<std::unique_ptr<BodyState>> _bodies;
  float _fixedStep = 0.02f;
  double _accumulated = 0;
  std::vector<RaycastHit2D> _hits;  // reused by the probes
};

}  // namespace engine
