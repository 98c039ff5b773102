#include "engine/physics/ContactTracker.h"

#include <any>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"

namespace engine {
namespace {

Vector2 ToVector(b2Vec2 v) { return {v.x, v.y}; }

// `kind` is the numeric value of Kind, so both arrays must keep the enum's order: 0 enter, 1 stay,
// 2 exit.
const char* MessageName(bool trigger, int kind) {
  static const char* const kCollision[] = {"OnCollisionEnter2D", "OnCollisionStay2D", "OnCollisionExit2D"};
  static const char* const kTrigger[] = {"OnTriggerEnter2D", "OnTriggerStay2D", "OnTriggerExit2D"};
  return trigger ? kTrigger[kind] : kCollision[kind];
}

}  // namespace

// Swapping a and b gives the same key: ids 7 and 3 become {3, 7} either way, so it does not matter
// which collider the simulation calls A.
ContactTracker::Key ContactTracker::KeyOf(const ColliderState& a, const ColliderState& b) {
  uint64_t ia = a.collider->InstanceId(), ib = b.collider->InstanceId();
  return ia < ib ? Key{ia, ib} : Key{ib, ia};
}

// A missing state, or one without a body, counts as standing still.
Vector2 ContactTracker::VelocityOf(const ColliderState* state) {
  return state && state->body ? ToVector(state->body->GetLinearVelocity()) : Vector2{};
}

void ContactTracker::BeginContact(b2Contact* contact) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  ColliderState* sa = StateOf(fa);
  ColliderState* sb = StateOf(fb);
  if (!sa || !sb || fa->IsSensor() || fb->IsSensor()) return;
  Key key = KeyOf(*sa, *sb);
  if (_firstVelocities.count(key)) return;
  // Still the velocities from before the bodies met: the solver has not acted on this contact.
  b2Body* a = fa->GetBody();
  b2Body* b = fb->GetBody();
  b2Vec2 v = a->GetLinearVelocity() - b->GetLinearVelocity();
  int n = contact->GetManifold()->pointCount;
  if (n > 0) {
    b2WorldManifold world;
    contact->GetWorldManifold(&world);
    v.SetZero();
    for (int i = 0; i < n; ++i)
      v += a->GetLinearVelocityFromWorldPoint(world.points[i]) - b->GetLinearVelocityFromWorldPoint(world.points[i]);
    v *= 1.0f / static_cast<float>(n);
  }
  bool aFirst = sa->collider->InstanceId() < sb->collider->InstanceId();
  _firstVelocities[key] = aFirst ? ToVector(v) : -ToVector(v);
}

void ContactTracker::Update(b2World& world, const std::vector<std::unique_ptr<ColliderState>>& colliders) {
  std::map<Key, Touch> solid;
  for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) {
    if (!c->IsTouching()) continue;
    ColliderState* sa = StateOf(c->GetFixtureA());
    ColliderState* sb = StateOf(c->GetFixtureB());
    if (!sa || !sb || c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor()) continue;
    bool aFirst = sa->collider->InstanceId() < sb->collider->InstanceId();
    Touch& touch = solid[KeyOf(*sa, *sb)];
    touch.side[0] = aFirst ? sa : sb;
    touch.side[1] = aFirst ? sb : sa;
    b2WorldManifold manifold;
    c->GetWorldManifold(&manifold);
    // The simulation's normal points from A to B; ours from side 1 towards side 0.
    Vector2 normal = aFirst ? -ToVector(manifold.normal) : ToVector(manifold.normal);
    for (int i = 0; i < c->GetManifold()->pointCount; ++i)
      touch.contacts.push_back({ToVector(manifold.points[i]), normal, manifold.separations[i]});
  }
  Compare(_collisions, solid, false);

  std::map<Key, Touch> overlaps;
  FindTriggerTouches(world, colliders, overlaps);
  Compare(_triggers, overlaps, true);
  _firstVelocities.clear();
}

// Queries the bounding box of each sensor fixture, then tests the exact shapes. Two overlapping
// triggers are found from both sides, but both finds land on the same key and write the same
// sides.
void ContactTracker::FindTriggerTouches(b2World& world, const std::vector<std::unique_ptr<ColliderState>>& colliders,
                                        std::map<Key, Touch>& out) {
  struct Overlaps : b2QueryCallback {
    ColliderState* self = nullptr;
    b2Fixture* fixture = nullptr;
    std::map<Key, Touch>* out = nullptr;
    bool ReportFixture(b2Fixture* other) override {
      ColliderState* state = StateOf(other);
      b2Body* mine = fixture->GetBody();
      b2Body* theirs = other->GetBody();
      // Returning true tells the query to go on, so a rejected fixture is merely passed over.
      if (!state || state == self || mine == theirs) return true;
      if (mine->GetType() == b2_staticBody && theirs->GetType() == b2_staticBody) return true;
      if (!b2TestOverlap(fixture->GetShape(), 0, other->GetShape(), 0, mine->GetTransform(), theirs->GetTransform()))
        return true;
      bool selfFirst = self->collider->InstanceId() < state->collider->InstanceId();
      Touch& touch = (*out)[KeyOf(*self, *state)];
      touch.side[0] = selfFirst ? self : state;
      touch.side[1] = selfFirst ? state : self;
      return true;
    }
  } query;
  query.out = &out;
  for (const auto& state : colliders)
    for (b2Fixture* f : state->fixtures) {
      if (!f->IsSensor()) continue;
      query.self = state.get();
      query.fixture = f;
      b2AABB box;
      f->GetShape()->ComputeAABB(&box, f->GetBody()->GetTransform(), 0);
      world.QueryAABB(&query, box);
    }
}

void ContactTracker::Compare(std::map<Key, std::shared_ptr<Pair>>& pairs, std::map<Key, Touch>& touches, bool trigger) {
  auto p = pairs.begin();
  auto t = touches.begin();
  while (p != pairs.end() || t != touches.end()) {
    if (t == touches.end() || (p != pairs.end() && p->first < t->first)) {
      const Pair& ended = *p->second;
      _events.push_back({Kind::Exit, p->second, VelocityOf(ended.state[0]) - VelocityOf(ended.state[1]), {}});
      p = pairs.erase(p);
      continue;
    }
    Vector2 velocity = VelocityOf(t->second.side[0]) - VelocityOf(t->second.side[1]);
    if (p == pairs.end() || t->first < p->first) {
      auto pair = std::make_shared<Pair>();
      for (int i = 0; i < 2; ++i) {
        pair->state[i] = t->second.side[i];
        pair->side[i] = t->second.side[i]->collider;
      }
      pair->trigger = trigger;
      auto first = _firstVelocities.find(t->first);
      pair->firstVelocity = first != _firstVelocities.end() ? first->second : velocity;
      pairs.emplace_hint(p, t->first, pair);
      _events.push_back({Kind::Enter, std::move(pair), velocity, std::move(t->second.contacts)});
    } else {
      _events.push_back({Kind::Stay, p->second, velocity, std::move(t->second.contacts)});
      ++p;
    }
    ++t;
  }
}

void ContactTracker::Forget(const Collider2D* collider) {
  for (auto* pairs : {&_collisions, &_triggers})
    for (auto it = pairs->begin(); it != pairs->end();) {
      const Pair& pair = *it->second;
      if (pair.state[0]->collider != collider && pair.state[1]->collider != collider) {
        ++it;
        continue;
      }
      _events.push_back({Kind::Exit, it->second, VelocityOf(pair.state[0]) - VelocityOf(pair.state[1]), {}});
      it = pairs->erase(it);
    }
}

void ContactTracker::Deliver() {
  std::vector<Event> events;
  events.swap(_events);  // handlers may end more pairs; those wait for the next delivery
  for (const Event& e : events) {
    Send(e, 0);
    Send(e, 1);
  }
}

// Sends one side's view of the event. `entered` is kept per side: a collider that was inactive
// when the enter went out gets no stay or exit for that touch.
void ContactTracker::Send(const Event& event, int side) {
  Pair& pair = *event.pair;
  // The Ref handle is asked, not the raw state, which may be gone by the time the event is sent.
  Collider2D* self = pair.side[side].Get();
  if (!self || !self->IsActiveAndEnabled()) return;
  Collider2D* other = pair.side[1 - side].Get();
  switch (event.kind) {
    case Kind::Enter:
      if (!other) return;
      pair.entered[side] = true;
      break;
    case Kind::Stay:
      if (!other || !pair.entered[side]) return;
      break;
    case Kind::Exit:
      if (!pair.entered[side]) return;
      pair.entered[side] = false;
      break;
  }
  const char* name = MessageName(pair.trigger, static_cast<int>(event.kind));
  if (pair.trigger) {
    self->Owner().SendMessage(name, std::any(other));
    return;
  }
  // Velocities and normals are stored as side 0 sees them; side 1 gets them negated.
  float sign = side == 0 ? 1.0f : -1.0f;
  Collision2D collision;
  collision.collider = other;
  collision.object = other ? &other->Owner() : nullptr;
  collision.rigidbody = other ? other->AttachedRigidbody() : nullptr;
  collision.ownCollider = self;
  collision.relativeVelocity = (event.kind == Kind::Enter ? pair.firstVelocity : event.velocity) * sign;
  collision.contacts = event.contacts;
  for (ContactPoint2D& c : collision.contacts) c.normal = c.normal * sign;
  self->Owner().SendMessage(name, std::any(std::move(collision)));
}

}  // namespace engine
