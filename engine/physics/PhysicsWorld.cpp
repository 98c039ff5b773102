#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/ShapeBuilder.h"

namespace engine {
namespace {

// The world is owned by the engine as one of its systems, which outlive every scene object; the
// handle empties when that engine (and so the world) goes.
Ref<PhysicsWorld> g_world;

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// Frame times are summed in double; a step within a microsecond counts as due.
constexpr double kTimeEpsilon = 1e-6;
// Half the side of the box a point probe queries. The box only gathers candidates and TestPoint
// decides, so its size does not make a probe hit more.
constexpr float kPointProbeHalfSize = 1e-4f;

// The angle about z in radians, read from the quaternion: a quarter turn has z = w = 0.707, atan2
// gives 0.785, and doubled that is 1.571. The result can reach beyond half a turn either way.
float AngleOf(const Transform& t) {
  Quaternion q = t.Rotation();
  return 2.0f * std::atan2(q.z, q.w);
}

b2Vec2 PositionOf(const Transform& t) {
  Vector3 p = t.Position();
  return {p.x, p.y};
}

// A mask of 5 (binary 101) selects layers 0 and 2, and -1 has all bits set. The layer is cut to
// its low five bits, since shifting by 32 or more is undefined.
bool InMask(const Collider2D& c, int layerMask) {
  return (static_cast<unsigned>(layerMask) >> (static_cast<unsigned>(c.Owner().Layer()) & 31u)) & 1u;
}

}  // namespace

// Makes the world on first use and hands it to the engine, which owns it from then on; `g_world`
// is only a handle. Callers that must not create a world use Find.
PhysicsWorld& PhysicsWorld::Current() {
  if (PhysicsWorld* world = g_world.Get()) return *world;
  Engine::Current();  // a world needs an engine; this throws without one
  auto world = std::unique_ptr<PhysicsWorld>(new PhysicsWorld());
  PhysicsWorld* raw = world.get();
  Engine::Current().AdoptSystem(std::move(world));
  g_world = raw;
  return *raw;
}

PhysicsWorld* PhysicsWorld::Find() { return g_world.Get(); }

PhysicsWorld::PhysicsWorld() : Object("Physics2D") {
  _world = std::make_unique<b2World>(b2Vec2(0, -9.81f));
  _world->SetContactListener(&_tracker);
  _world->SetContactFilter(&_filter);
  _hits.reserve(16);
}

PhysicsWorld::~PhysicsWorld() {
  for (auto& c : _colliders) c->collider->_state = nullptr;
  for (auto& b : _bodies) b->rigidbody->_state = nullptr;
  _world.reset();  // before the listener and filter it points at
  if (Engine::Exists()) Engine::Current().RemoveSystem(this);
}

// Sensors make no contacts in the simulation at all. The tracker finds trigger pairs with its own
// overlap tests, so letting sensors through would only add work.
bool PhysicsWorld::SensorsApart::ShouldCollide(b2Fixture* a, b2Fixture* b) {
  if (a->IsSensor() || b->IsSensor()) return false;
  return b2ContactFilter::ShouldCollide(a, b);
}

Vector2 PhysicsWorld::Gravity() const {
  b2Vec2 g = _world->GetGravity();
  return {g.x, g.y};
}

void PhysicsWorld::SetGravity(Vector2 gravity) {
  _world->SetGravity({gravity.x, gravity.y});
  for (auto& b : _bodies) b->body->SetAwake(true);
}

void PhysicsWorld::SetFixedTimeStep(float seconds) {
  if (!(seconds > 0) || !std::isfinite(seconds)) {
    Log::Error("Physics2D: the fixed time step must be a positive number of seconds; kept " + std::to_string(_fixedStep));
    return;
  }
  _fixedStep = seconds;
}

// ---------------------------------------------------------------------------------------------
// Taking part

void PhysicsWorld::AddCollider(Collider2D* collider) {
  if (collider->_state) return;
  auto state = std::make_unique<ColliderState>();
  state->collider = collider;
  collider->_state = state.get();
  collider->_world = this;
  _colliders.push_back(std::move(state));
}

void PhysicsWorld::RemoveCollider(Collider2D* collider) {
  ColliderState* state = collider->_state;
  if (!state) return;
  _tracker.Forget(collider);
  Detach(*state);
  std::erase_if(_colliders, [state](const std::unique_ptr<ColliderState>& s) { return s.get() == state; });
  collider->_state = nullptr;
  collider->_world.Reset();
}

void PhysicsWorld::AddBody(Rigidbody2D* rigidbody) {
  if (rigidbody->_state) return;
  auto state = std::make_unique<BodyState>();
  state->rigidbody = rigidbody;
  const Transform& t = rigidbody->GetTransform();
  b2BodyDef def;
  def.type = ToBox2D(rigidbody->_bodyType);
  def.position = PositionOf(t);
  def.angle = AngleOf(t);
  def.linearVelocity = {rigidbody->_velocity.x, rigidbody->_velocity.y};
  def.angularVelocity = rigidbody->_angularVelocity * kDeg2Rad;
  def.linearDamping = rigidbody->_drag;
  def.angularDamping = rigidbody->_angularDrag;
  def.gravityScale = rigidbody->_gravityScale;
  def.fixedRotation = rigidbody->_fixedRotation;
  state->body = _world->CreateBody(&def);
  state->seenPosition = state->writtenPosition = def.position;
  state->seenAngle = state->writtenAngle = def.angle;
  rigidbody->_state = state.get();
  rigidbody->_world = this;
  _bodies.push_back(std::move(state));
}

void PhysicsWorld::RemoveBody(Rigidbody2D* rigidbody) {
  BodyState* state = rigidbody->_state;
  if (!state) return;
  b2Vec2 v = state->body->GetLinearVelocity();
  rigidbody->_velocity = {v.x, v.y};
  rigidbody->_angularVelocity = state->body->GetAngularVelocity() * kRad2Deg;
  // Its colliders find another body, or a static one of their own, at the next sync.
  for (auto& c : _colliders)
    if (c->attached == state) Detach(*c);
  _world->DestroyBody(state->body);
  std::erase_if(_bodies, [state](const std::unique_ptr<BodyState>& b) { return b.get() == state; });
  rigidbody->_state = nullptr;
  rigidbody->_world.Reset();
}

BodyState* PhysicsWorld::BodyFor(const Collider2D& collider) const {
  for (const Transform* t = &collider.GetTransform(); t; t = t->Parent()) {
    Rigidbody2D* rigidbody = t->Owner().GetComponent<Rigidbody2D>();
    if (rigidbody && rigidbody->_state && rigidbody->_world.Get() == this) return rigidbody->_state;
  }
  return nullptr;
}

void PhysicsWorld::Attach(ColliderState& state, BodyState* body) {
  state.dirty = true;
  state.attached = body;
  if (body) {
    state.body = body->body;
    state.ownsBody = false;
    return;
  }
  const Transform& t = state.collider->GetTransform();
  b2BodyDef def;
  def.type = b2_staticBody;
  def.position = PositionOf(t);
  def.angle = AngleOf(t);
  state.body = _world->CreateBody(&def);
  state.ownsBody = true;
}

void PhysicsWorld::Detach(ColliderState& state) {
  DestroyFixtures(state);
  if (state.attached) state.attached->massDirty = true;
  if (state.ownsBody && state.body) _world->DestroyBody(state.body);
  state.body = nullptr;
  state.ownsBody = false;
  state.attached = nullptr;
  state.dirty = true;
}

// ---------------------------------------------------------------------------------------------
// Following the transforms

void PhysicsWorld::SyncTransforms() {
  for (auto& b : _bodies) SyncBody(*b);
  for (auto& c : _colliders) SyncCollider(*c);
  for (auto& b : _bodies)
    if (b->massDirty) ApplyMass(*b);
}

void PhysicsWorld::SyncBody(BodyState& state) {
  const Transform& t = state.rigidbody->GetTransform();
  b2Vec2 position = PositionOf(t);
  float angle = AngleOf(t);
  // Exact comparison is enough: `seen` was read from this same transform, so an untouched one
  // gives the same numbers. This keeps WriteBack's own changes from counting as moves by game
  // code.
  if (position == state.seenPosition && angle == state.seenAngle) return;
  // Game code moved the object: the body goes there at once.
  WakeTouching(state.body);
  state.body->SetTransform(position, angle);
  state.body->SetAwake(true);
  state.seenPosition = state.writtenPosition = position;
  state.seenAngle = state.writtenAngle = angle;
}

void PhysicsWorld::SyncCollider(ColliderState& state) {
  BodyState* body = BodyFor(*state.collider);
  // Covers the first sync, and a body added, removed or reached through a new parent since the
  // last one.
  if (!state.body || body != state.attached) {
    Detach(state);
    Attach(state, body);
  }
  const Transform& t = state.collider->GetTransform();
  bool moved = false;
  if (state.ownsBody) {
    b2Vec2 position = PositionOf(t);
    float angle = AngleOf(t);
    if (position != state.body->GetPosition() || angle != state.body->GetAngle()) {
      WakeTouching(state.body);
      state.body->SetTransform(position, angle);
      moved = true;
    }
  }
  // Object space to world, then world to body. With the body at (3,0) and the collider at (5,0),
  // both unrotated and unscaled, the result is a shift by (2,0). A collider carried along by its
  // body keeps the same map and needs no rebuild, while a change of scale or local offset does.
  Affine2 toBody = Affine2::InverseOf(state.body->GetTransform()) * Affine2::FromMatrix(t.LocalToWorldMatrix());
  if (state.dirty || !toBody.Near(state.built)) {
    std::string problem;
    BuildFixtures(state, toBody, problem);
    // The flag keeps a faulty outline from filling the log at each sync.
    if (!problem.empty() && !state.warned) {
      state.warned = true;
      Log::Warning(std::string(state.collider->TypeName()) + " on \"" + state.collider->Owner().Name() + "\": " + problem);
    }
    if (state.attached) state.attached->massDirty = true;
    moved = true;
  }
  // Only for static bodies of its own; shapes on a Rigidbody2D move with a body that SyncBody
  // wakes itself.
  if (moved && state.ownsBody) WakeBodiesNear(state);
}

void PhysicsWorld::WakeTouching(b2Body* body) {
  // Resting bodies keep their contacts without looking again: whatever rests on a body that is
  // carried off must notice.
  for (b2ContactEdge* e = body->GetContactList(); e; e = e->next) e->other->SetAwake(true);
}

void PhysicsWorld::WakeBodiesNear(const ColliderState& state) {
  // A static collider moved into resting bodies should push them, and resting bodies do not
  // look for new contacts by themselves.
  struct Wake : b2QueryCallback {
    bool ReportFixture(b2Fixture* f) override {
      if (f->GetBody()->GetType() == b2_dynamicBody) f->GetBody()->SetAwake(true);
      return true;
    }
  } wake;
  for (b2Fixture* f : state.fixtures) {
    b2AABB box;
    f->GetShape()->ComputeAABB(&box, f->GetBody()->GetTransform(), 0);
    _world->QueryAABB(&wake, box);
  }
}

void PhysicsWorld::ApplyMass(BodyState& state) {
  state.massDirty = false;
  b2Body* body = state.body;
  if (body->GetType() != b2_dynamicBody) return;
  body->ResetMassData();
  b2MassData data;
  body->GetMassData(&data);
  float mass = state.rigidbody->_mass;
  if (data.mass > 0) {
    data.I *= mass / data.mass;  // the colliders spread the mass; only its amount is ours
  } else {
    data.center.SetZero();
    data.I = 0;
  }
  data.mass = mass;
  body->SetMassData(&data);
}

void PhysicsWorld::WriteBack(BodyState& state) {
  b2Body* body = state.body;
  if (body->GetType() == b2_staticBody) return;
  b2Vec2 position = body->GetPosition();
  float angle = body->GetAngle();
  // A body that did not move leaves its transform alone, so rounding cannot creep into resting
  // objects.
  if (position == state.writtenPosition && angle == state.writtenAngle) return;
  Transform& t = state.rigidbody->GetTransform();
  // The simulation is flat: the object's z, and below its x and y angles, keep their values.
  if (position != state.writtenPosition) t.SetPosition({position.x, position.y, t.Position().z});
  if (angle != state.writtenAngle) {
    Vector3 euler = t.EulerAngles();
    t.SetEulerAngles({euler.x, euler.y, angle * kRad2Deg});
  }
  state.writtenPosition = position;
  state.writtenAngle = angle;
  // Read back from the transform instead of copied from the body, since the trip through the
  // transform can round. With the body's own numbers, the next SyncBody could take that rounding
  // for a move by game code.
  state.seenPosition = PositionOf(t);
  state.seenAngle = AngleOf(t);
}

// ---------------------------------------------------------------------------------------------
// Stepping

void PhysicsWorld::StepPhysics() { Simulate(Engine::Current().DeltaTime()); }

void PhysicsWorld::Simulate(float seconds) {
  if (seconds > 0 && std::isfinite(seconds)) {
    _accumulated += seconds;
    int steps = 0;
    while (_accumulated + kTimeEpsilon >= _fixedStep) {
      if (steps == kMaxStepsPerFrame) {
        _accumulated = 0;  // a long stall is dropped, not caught up in a burst
        break;
      }
      _accumulated -= _fixedStep;
      ++steps;
      Step();
    }
  }
  // Exits of colliders that stopped taking part go out even in a frame without a step.
  if (_tracker.HasEvents()) _tracker.Deliver();
}

void PhysicsWorld::Step() {
  SyncTransforms();
  _world->Step(_fixedStep, kVelocityIterations, kPositionIterations);
  for (size_t i = 0; i < _bodies.size(); ++i) WriteBack(*_bodies[i]);
  _tracker.Update(*_world, _colliders);
  _tracker.Deliver();
}

// ---------------------------------------------------------------------------------------------
// Probes

void PhysicsWorld::CollectPointHits(Vector2 point, int layerMask, Vector2 normal) {
  struct Under : b2QueryCallback {
    b2Vec2 point;
    int layerMask = 0;
    Vector2 normal;
    std::vector<RaycastHit2D>* hits = nullptr;
    bool ReportFixture(b2Fixture* f) override {
      ColliderState* state = StateOf(f);
      if (!state || !InMask(*state->collider, layerMask) || !f->TestPoint(point)) return true;
      for (const RaycastHit2D& h : *hits)
        if (h.collider == state->collider) return true;
      hits->push_back({state->collider, {point.x, point.y}, normal, 0, 0});
      return true;
    }
  } under;
  under.point = {point.x, point.y};
  under.layerMask = layerMask;
  under.normal = normal;
  under.hits = &_hits;
  b2AABB box;
  box.lowerBound = {point.x - kPointProbeHalfSize, point.y - kPointProbeHalfSize};
  box.upperBound = {point.x + kPointProbeHalfSize, point.y + kPointProbeHalfSize};
  _world->QueryAABB(&under, box);
}

int PhysicsWorld::OverlapPoint(Vector2 point, Collider2D** results, int capacity, int layerMask) {
  if (!results || capacity <= 0) return 0;
  SyncTransforms();
  _hits.clear();
  CollectPointHits(point, layerMask, {});
  std::sort(_hits.begin(), _hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
    return a.collider->InstanceId() < b.collider->InstanceId();
  });
  int count = std::min(capacity, static_cast<int>(_hits.size()));
  for (int i = 0; i < count; ++i) results[i] = _hits[i].collider;
  return count;
}

int PhysicsWorld::Linecast(Vector2 start, Vector2 end, RaycastHit2D* results, int capacity, int layerMask) {
  if (!results || capacity <= 0) return 0;
  SyncTransforms();
  _hits.clear();
  Vector2 line = end - start;
  float length = line.Magnitude();
  Vector2 direction = length > 0 ? line / length : Vector2{};
  // Colliders the line starts in are hit at its start.
  CollectPointHits(start, layerMask, -direction);
  if (length > 0) {
    struct Along : b2RayCastCallback {
      int layerMask = 0;
      size_t inside = 0;
      std::vector<RaycastHit2D>* hits = nullptr;
      float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        ColliderState* state = StateOf(f);
        if (!state || !InMask(*state->collider, layerMask)) return 1;
        for (size_t i = 0; i < hits->size(); ++i) {
          RaycastHit2D& h = (*hits)[i];
          if (h.collider != state->collider) continue;
          // One hit per collider: where the line first enters any of its pieces.
          if (i >= inside && fraction < h.fraction) h = {state->collider, {point.x, point.y}, {normal.x, normal.y}, fraction, 0};
          return 1;
        }
        hits->push_back({state->collider, {point.x, point.y}, {normal.x, normal.y}, fraction, 0});
        return 1;  // keep going: every collider along the line is wanted
      }
    } along;
    along.layerMask = layerMask;
    along.inside = _hits.size();
    along.hits = &_hits;
    _world->RayCast(&along, {start.x, start.y}, {end.x, end.y});
  }
  for (RaycastHit2D& h : _hits) h.distance = h.fraction * length;
  std::sort(_hits.begin(), _hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
    if (a.fraction != b.fraction) return a.fraction < b.fraction;
    return a.collider->InstanceId() < b.collider->InstanceId();
  });
  int count = std::min(capacity, static_cast<int>(_hits.size()));
  std::copy_n(_hits.begin(), count, results);
  return count;
}

bool PhysicsWorld::Contains(const Collider2D& collider, Vector2 point) {
  if (!collider._state) return false;
  SyncTransforms();
  for (b2Fixture* f : collider._state->fixtures)
    if (f->TestPoint({point.x, point.y})) return true;
  return false;
}

}  // namespace engine
