// ClickActionController: runs its actions when its scene object is pressed (the object needs a
// 2D collider the input manager can hit). It offers the tap hint: the hint object moves onto the
// controller and plays notifyAnimName.
#pragma once

#include <string>

#include "game/interactions/ActionControllerBase.h"

namespace plumwick {

class ClickActionController : public ActionControllerBase {
 public:
  inline static const std::string notifyAnimName = "Notify_Click";

  // A balloon that has popped offers no hint; one still rising is tapped by a hand rising with it.
  bool HasNotify() override;
  void ShowNotify(engine::Animator* notify) override;

  static void Describe(engine::TypeDescription<ClickActionController>& t) { t.Base<ActionControllerBase>(); }

 protected:
  void OnTouchDown() override;
};

}  // namespace plumwick
