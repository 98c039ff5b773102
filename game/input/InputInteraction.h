// The interaction modes of a level: what happens with the input events. The normal mode hands
// each event to the object it concerns as a named message; the pause screen's mode does nothing.
#pragma once

#include "engine/core/Object.h"
#include "game/frame/EventArgs.h"

namespace plumwick {

class InputInteraction {
 public:
  virtual ~InputInteraction() = default;
  virtual void Active() = 0;
  virtual void Deactive() = 0;
  virtual void Update() = 0;
};

class CommonInteraction : public InputInteraction {
 public:
  // Subscribes its three handlers in the scope "INPUT".
  void Active() override;
  void Deactive() override;
  void Update() override {}

  void OnInputDown(engine::Object* sender, EventSystem::EventArgs* args);
  void OnInputUp(engine::Object* sender, EventSystem::EventArgs* args);
  void OnInputClick(engine::Object* sender, EventSystem::EventArgs* args);
};

class EmptyInteraction : public InputInteraction {
 public:
  void Active() override {}
  void Deactive() override {}
  void Update() override {}
};

}  // namespace plumwick
