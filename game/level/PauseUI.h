// PauseUI: the pause interface; its two operations are bound to its buttons.
#pragma once

#include "engine/core/Component.h"

namespace plumwick {

class PauseUI : public engine::Component {
 public:
  // Leaves the level for the menu, behind the loading screen.
  void OnBack();
  // Goes back into the level.
  void OnUnPause();
};

}  // namespace plumwick
