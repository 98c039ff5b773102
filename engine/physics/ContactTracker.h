// ContactTracker: follows which pairs of colliders touch from one physics step to the next and
// turns the changes into the contact messages. Internal to engine/physics.
//
// Notes
// - Nothing is delivered from inside the simulation: during a step it only notes the velocity
//   of first contacts; after the step `Update` compares the touching pairs with those of the
//   step before and `Deliver` sends the messages, so handlers may destroy, disable and move
//   anything.
// - Solid pairs come from the simulation's contacts; trigger pairs from an overlap test of every
//   trigger, since the simulation leaves out pairs of two non-dynamic bodies.
// - A pair is keyed by the two colliders' instance ids, so messages go out in a fixed order.
#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/PhysicsState.h"

namespace engine {

class Collider2D;

class ContactTracker : public b2ContactListener {
 public:
  void BeginContact(b2Contact* contact) override;

  // Finds the pairs touching after a step and queues enter, stay and exit events.
  void Update(b2World& world, const std::vector<std::unique_ptr<ColliderState>>& colliders);
  // Sends the queued events (each to the colliders of its pair that still take part).
  void Deliver();
  bool HasEvents() const { return !_events.empty(); }
  // The collider no longer takes part: its pairs end, their exits go out with the next delivery.
  void Forget(const Collider2D* collider);

 private:
  using Key = std::pair<uint64_t, uint64_t>;  // lower instance id first

  struct Pair {
    Ref<Collider2D> side[2];
    ColliderState* state[2] = {nullptr, nullptr};  // valid while the pair is tracked
    bool entered[2] = {false, false};
    bool trigger = false;
    Vector2 firstVelocity;  // side 0 minus side 1, at first contact
  };
  enum class Kind { Enter, Stay, Exit };
  struct Event {
    Kind kind;
    std::shared_ptr<Pair> pair;
    Vector2 velocity;                     // side 0 minus side 1, now
    std::vector<ContactPoint2D> contacts; // normals point from side 1 towards side 0
  };
  struct Touch {
    ColliderState* side[2] = {nullptr, nullptr};
    std::vector<ContactPoint2D> contacts;
  };

  static Key KeyOf(const ColliderState& a, const ColliderState& b);
  static Vector2 VelocityOf(const ColliderState* state);
  void FindTriggerTouches(b2World& world, const std::vector<std::unique_ptr<ColliderState>>& colliders,
                          std::map<Key, Touch>& out);
  void Compare(std::map<Key, std::shared_ptr<Pair>>& pairs, std::map<Key, Touch>& touches, bool trigger);
  void Send(const Event& event, int side);

  std::map<Key, std::shared_ptr<Pair>> _collisions;
  std::map<Key, std::shared_ptr<Pair>> _triggers;
  std::map<Key, Vector2> _firstVelocities;  // noted during the step
  std::vector<Event> _events;
};

}  // namespace engine
