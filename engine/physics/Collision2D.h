// Collision2D, ContactPoint2D and RaycastHit2D: the records physics hands to game code, as the
// argument of the contact messages and as the results of line probes.
//
// Notes
// - Every record is seen from one side, the receiving collider: "the other" is the collider it
//   touched. Pointers stay valid for the length of the message; keep a Ref to hold on longer.
#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class SceneObject;

struct ContactPoint2D {
  Vector2 point;        // world position of the contact
  Vector2 normal;       // unit normal pointing from the other collider towards the receiving one
  float separation = 0; // negative when the shapes overlap
};

// Argument of "OnCollisionEnter2D", "OnCollisionStay2D" and "OnCollisionExit2D".
struct Collision2D {
  Collider2D* collider = nullptr;       // the other collider (nullptr in an exit when it was destroyed)
  SceneObject* object = nullptr;        // the other collider's scene object
  Rigidbody2D* rigidbody = nullptr;     // the other collider's body, nullptr for a static collider
  Collider2D* ownCollider = nullptr;    // the receiving collider
  // Velocity of the receiving side minus that of the other side. For an enter it is taken at the
  // first contact, before the bodies pushed each other apart; for stay and exit it is current.
  Vector2 relativeVelocity;
  std::vector<ContactPoint2D> contacts; // empty in an exit
};

// One result of a line probe.
struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Vector2 point;        // where the line enters the collider (the start when it starts inside)
  Vector2 normal;       // surface normal there (opposite to the line when it starts inside)
  float fraction = 0;   // 0 at the start of the line, 1 at its end
  float distance = 0;   // from the start, in world units

  explicit operator bool() const { return collider != nullptr; }
};

}  // namespace engine
