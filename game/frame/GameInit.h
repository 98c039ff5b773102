// GameInit: the boot guard. Whatever scene the application starts in, play begins in
// "Initializing", the scene of the persistent managers.
#pragma once

#include "engine/core/Component.h"

namespace plumwick {

class GameInit : public engine::Component {
 protected:
  void OnCreate() override;
};

}  // namespace plumwick
