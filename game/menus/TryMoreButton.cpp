#include "game/menus/TryMoreButton.h"

#include "engine/core/SceneObject.h"
#include "engine/services/LinkOpener.h"
#include "game/frame/Config.h"
#include "game/frame/Game.h"
#include "game/frame/UserPref.h"
#include "game/services/Analytics.h"

namespace plumwick {

void TryMoreButton::OnEnable() {
  // A link the platform cannot open (a store's, on the desktop or the browser page) is not offered.
  if (Game::UserPref()->Data().playCount < _showOnPlayCount ||
      !engine::LinkOpener::CanServe(Game::Config()->GetTryMoreLink()))
    Owner().SetActive(false);
}

engine::Routine TryMoreButton::ShowMoreApps() {
  co_await engine::WaitSeconds(HOLD_SECONDS);
  HideProgress();
  engine::LinkOpener::Open(Game::Config()->GetTryMoreLink());
  if (Analytics* analytics = Game::Analytics()) analytics->LogEvent("Marketing", "Try More", "", 0);
}

}  // namespace plumwick

ENGINE_REGISTER_COMPONENT(plumwick::TryMoreButton, "TryMoreButton")
