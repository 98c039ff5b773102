// Advertising::VistraAds: the game's ad unit over the advert SDK — the SDK's default placement
// for plain adverts, "rewardedVideoZone" for rewarded ones.
#pragma once

#include <memory>
#include <string>

#include "engine/services/AdvertSdk.h"
#include "game/services/AdsUnit.h"

namespace plumwick {

class Advertising::VistraAds : public Advertising::AdsUnit {
 public:
  static constexpr const char* kRewardedPlacement = "rewardedVideoZone";

  explicit VistraAds(engine::AdvertSdk& sdk) : _sdk(sdk) {}

  void Init() override;
  bool IsReady() override;
  bool IsReadyReward() override;
  void ShowAds() override;
  void ShowRewardAdsInternal() override;
  std::string TypeName() const override { return "VistraAds"; }

  // Passes the SDK's result on to the rewarded advert's callback.
  void HandleShowResult(engine::AdvertResult result);

 private:
  engine::AdvertSdk& _sdk;
  // The SDK may answer after this unit is gone; its callback holds only a weak view of this.
  std::shared_ptr<VistraAds*> _self = std::make_shared<VistraAds*>(this);
};

}  // namespace plumwick
