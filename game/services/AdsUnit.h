// Advertising::AdsUnit: one advert network as the scheduler sees it — a plain advert ready or
// not and shown, a rewarded one ready or not and shown with a callback that hears its result.
#pragma once

#include <string>
#include <utility>

#include "game/services/Advertising.h"

namespace plumwick {

class Advertising::AdsUnit {
 public:
  virtual ~AdsUnit() = default;

  virtual void Init() = 0;
  virtual bool IsReady() = 0;
  virtual bool IsReadyReward() = 0;
  virtual void ShowAds() = 0;
  virtual void ShowRewardAdsInternal() = 0;
  // The unit's class name, as the analytics event names it ("VistraAds").
  virtual std::string TypeName() const = 0;

  // Keeps the callback for the rewarded advert's result, then shows it.
  void ShowRewardAds(AdsShowCallback callback) {
    callbackFct = std::move(callback);
    ShowRewardAdsInternal();
  }

 protected:
  AdsShowCallback callbackFct;
};

}  // namespace plumwick
