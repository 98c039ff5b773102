#include "game/devtools/AdvertTrigger.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/UiMethods.h"
#include "game/frame/Game.h"
#include "game/services/Advertising.h"

namespace plumwick {

void AdvertTrigger::ShowAds() {
  if (plumwick::Advertising* ads = plumwick::Game::Advertising()) ads->ShowAds();
}

ENGINE_REGISTER_COMPONENT(AdvertTrigger, "AdvertTrigger")
ENGINE_REGISTER_UI_METHOD(AdvertTrigger, "ShowAds", &AdvertTrigger::ShowAds)

}  // namespace plumwick
