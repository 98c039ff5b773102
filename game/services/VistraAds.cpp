/*
 * Passes the unit's readiness checks and show requests to the advert SDK and turns the SDK's
 * results into the game's own. Only rewarded adverts report back here: their result goes through
 * HandleShowResult to callbackFct, while a plain advert is shown with an empty callback.
 */
#include "game/services/VistraAds.h"

#include <memory>

#include "engine/core/Log.h"

namespace plumwick {
namespace {
const char* BoolText(bool value) { return value ? "True" : "False"; }
}  // namespace

void Advertising::VistraAds::Init() { engine::Log::Info("Init VistraAds"); }

bool Advertising::VistraAds::IsReady() {
  const bool ready = _sdk.IsReady(_sdk.DefaultPlacement());
  engine::Log::Info(std::string("VistraAds IsReady ") + BoolText(ready));
  return ready;
}

bool Advertising::VistraAds::IsReadyReward() {
  const bool ready = _sdk.IsReady(kRewardedPlacement);
  engine::Log::Info(std::string("VistraAds IsReadyReward ") + BoolText(ready));
  return ready;
}

void Advertising::VistraAds::ShowAds() { _sdk.Show(_sdk.DefaultPlacement(), {}); }

void Advertising::VistraAds::ShowRewardAdsInternal() {
  engine::Log::Info("SHOW VISTRA REWARD ADS");
  // Once the unit and its _self are gone, lock() gives null and a late result is dropped instead
  // of reaching a dead object.
  std::weak_ptr<VistraAds*> self = _self;
  _sdk.Show(kRewardedPlacement, [self](engine::AdvertResult result) {
    if (auto unit = self.lock()) (*unit)->HandleShowResult(result);
  });
}

void Advertising::VistraAds::HandleShowResult(engine::AdvertResult result) {
  AdsShowResult mapped;
  switch (result) {
    case engine::AdvertResult::Failed: mapped = AdsShowResult::Failed; break;
    case engine::AdvertResult::Skipped: mapped = AdsShowResult::Skipped; break;
    case engine::AdvertResult::Finished: mapped = AdsShowResult::Finished; break;
    default: return;  // a result this unit does not know: nobody is told
  }
  // The callback may be empty, and calling an empty std::function would throw.
  if (callbackFct) callbackFct(mapped);
}

}  // namespace plumwick
