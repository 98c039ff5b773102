// InputLogger: a developer's aid that writes to the log every input message its object receives
// ("[InputLogger] Balloon: OnInputClick at (640, 360)") and, bound to a button, every click.
// InteractionHost: holds the normal interaction mode while it is enabled, as a level host does,
// so that a test or demo scene without a level still hands input events to the touched objects.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "game/input/InputInteraction.h"

namespace plumwick {

class InputLogger : public engine::Component {
 public:
  // Bound to a button's click in a scene file.
  void LogClick();

 protected:
  void OnCreate() override;
};

class InteractionHost : public engine::Component {
 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::unique_ptr<plumwick::InputInteraction> _interaction;
};

}  // namespace plumwick
