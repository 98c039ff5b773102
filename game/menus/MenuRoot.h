// MenuRoot: the root of the menu scene. It registers itself with the locator and starts the
// menu music; opening the level chooser joins it with the menu's page window.
#pragma once

#include "engine/core/Component.h"

namespace plumwick {

class MenuRoot : public engine::Component {
 protected:
  void OnCreate() override;
  void OnDestroy() override;
};

}  // namespace plumwick
