// WaitOtherActionController: runs its actions once none of the listed controllers exists any
// more. Finished controllers are removed by the stage logic, so a controller of a stage that
// waits for the others of that stage runs last and ends the stage.
//
// Scene-file fields: "_stageOrder", "_controllers".
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "game/interactions/ActionControllerBase.h"

namespace plumwick {

class WaitOtherActionController : public ActionControllerBase {
 public:
  // Done is never entered.
  enum class ItemState : int32_t { Stay = 0, WaitForFinish = 1, Done = 2 };

  ItemState State() const { return _state; }

  static void Describe(engine::TypeDescription<WaitOtherActionController>& t) {
    t.Base<ActionControllerBase>().Field("_controllers", &WaitOtherActionController::_controllers);
  }

 protected:
  void OnEnable() override;
  void DoUpdate() override;

 private:
  std::vector<engine::Ref<ActionControllerBase>> _controllers;
  ItemState _state = ItemState::Stay;
};

}  // namespace plumwick
