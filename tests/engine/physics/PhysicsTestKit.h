// Helpers for the physics tests: objects with a collider in one line, and a component that
// records every contact message its object receives.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace physicstest {

using namespace engine;

inline BoxCollider2D* Box(const std::string& name, Vector2 position, Vector2 size, bool trigger = false) {
  SceneObject* o = SceneObject::Create(name);
  o->GetTransform().SetPosition(position);
  auto* box = o->AddComponent<BoxCollider2D>();
  box->SetSize(size);
  box->SetIsTrigger(trigger);
  return box;
}

inline Rigidbody2D* Body(Component* on, RigidbodyType2D type = RigidbodyType2D::Dynamic) {
  auto* body = on->Owner().AddComponent<Rigidbody2D>();
  body->SetBodyType(type);
  return body;
}

// Records "Message:OtherName" for every contact message, and the collision records.
class ContactLog : public Component {
 public:
  std::vector<std::string> lines;
  std::vector<Collision2D> collisions;
  std::vector<Collider2D*> triggerArguments;
  // Called after recording, with the message name and the other collider (may be null).
  std::function<void(const std::string&, Collider2D*)> then;

  // Lines of a message ("OnTriggerEnter2D"), or exact lines ("OnTriggerExit2D:-").
  int Count(const std::string& what) const {
    bool exact = what.find(':') != std::string::npos;
    int n = 0;
    for (const auto& l : lines)
      if (exact ? l == what : l.rfind(what + ":", 0) == 0) ++n;
    return n;
  }

 protected:
  void OnCreate() override {
    for (std::string name : {"OnCollisionEnter2D", "OnCollisionStay2D", "OnCollisionExit2D"})
      ListenMessage<Collision2D>(name, [this, name](const Collision2D& c) {
        lines.push_back(name + ":" + (c.object ? c.object->Name() : "-"));
        collisions.push_back(c);
        if (then) then(name, c.collider);
      });
    for (std::string name : {"OnTriggerEnter2D", "OnTriggerStay2D", "OnTriggerExit2D"})
      ListenMessage<Collider2D*>(name, [this, name](Collider2D* other) {
        lines.push_back(name + ":" + (other ? other->Owner().Name() : "-"));
        triggerArguments.push_back(other);
        if (then) then(name, other);
      });
  }
};

inline ContactLog* Log(Component* on) { return on->Owner().AddComponent<ContactLog>(); }

}  // namespace physicstest
