#include "game/interactions/WaitOtherActionController.h"

#include <algorithm>

namespace plumwick {

void WaitOtherActionController::OnEnable() { _state = ItemState::Stay; }

void WaitOtherActionController::DoUpdate() {
  if (_state != ItemState::Stay) return;
  // An empty handle is a controller that is gone (destroyed, or never set).
  if (std::any_of(_controllers.begin(), _controllers.end(),
                  [](const engine::Ref<ActionControllerBase>& c) { return static_cast<bool>(c); }))
    return;
  StartActions();
  _state = ItemState::WaitForFinish;
}

}  // namespace plumwick

ENGINE_REGISTER_COMPONENT(plumwick::WaitOtherActionController, "WaitOtherActionController")
