// TryMoreButton: the parents' link to more games, shown from the game's third start on. Like the
// parents' button it must be held for 2 seconds; then it opens the configured more-apps link.
//
// The start count reaches the save file only with a save, so a run that never saved does not count.
// Where the platform cannot open the configured link (a store's link on the desktop or the
// browser page) the button is not shown at all.
#pragma once

#include <cstdint>
#include <string>

#include "game/menus/HoldButton.h"

namespace plumwick {

class TryMoreButton : public HoldButton {
 public:
  static constexpr const char* moreAppsProgressStateEmpty = "MoreAppsProgressEmpty";
  static constexpr const char* moreAppsProgressState = "MoreAppsProgress";

  TryMoreButton() : HoldButton(moreAppsProgressStateEmpty, moreAppsProgressState) {}

  // Waits the hold out, then opens the more-apps link.
  engine::Routine ShowMoreApps();

  static void Describe(engine::TypeDescription<TryMoreButton>& t) {
    t.Base<HoldButton>();
    t.Field("_showOnPlayCount", &TryMoreButton::_showOnPlayCount);
  }

 protected:
  void OnEnable() override;
  engine::Routine HoldRoutine() override { return ShowMoreApps(); }

 private:
  int32_t _showOnPlayCount = 3;
};

}  // namespace plumwick
