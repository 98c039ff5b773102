// ParentsButton: the way into the parents' area, a button that must be held for 2 seconds (its
// progress fills meanwhile); then the parents' page opens, even while the finger stays down.
#pragma once

#include <string>

#include "game/menus/HoldButton.h"

namespace plumwick {

class ParentsButton : public HoldButton {
 public:
  static constexpr const char* progressStateEmpty = "ParentButton_Empty";
  static constexpr const char* progressState = "ParentButton_Progress";

  ParentsButton() : HoldButton(progressStateEmpty, progressState) {}

  // Waits the hold out, then opens the parents' page.
  engine::Routine ShowParentsWindow();

  static void Describe(engine::TypeDescription<ParentsButton>& t) { t.Base<HoldButton>(); }

 protected:
  engine::Routine HoldRoutine() override { return ShowParentsWindow(); }
};

}  // namespace plumwick
