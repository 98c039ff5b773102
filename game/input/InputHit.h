// InputHit and InputEventArgs: what an input event says about a touch, and the event's payload.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "game/frame/EventArgs.h"

namespace plumwick {

// The names of the input events (scope "INPUT") and of the messages they become.
inline const std::string kOnInputDown = "OnInputDown";
inline const std::string kOnInputUp = "OnInputUp";
inline const std::string kOnInputClick = "OnInputClick";

struct InputHit {
  engine::Ref<engine::SceneObject> clickedObject;
  engine::Vector3 clickPosition;   // screen pixels, z = 0
  engine::Vector3 activePosition;  // the latest down position (the manager's own record only)
  int32_t touchId = 0;
  bool active = false;
  float activeStartTime = 0;       // real time of the press (the manager's own record only; -infinity
                                   // there for a press that began over the interface)
};

class InputEventArgs : public EventSystem::EventArgs {
 public:
  InputEventArgs(engine::SceneObject* object, const InputHit& hit) : Object(object), InputHit(hit) {}

  engine::Ref<engine::SceneObject> Object;
  plumwick::InputHit InputHit;
};

}  // namespace plumwick
