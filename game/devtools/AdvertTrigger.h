// AdvertTrigger: a developer's aid that asks the advertising service for an advert when a bound
// button is clicked, as the level host does when a level opens.
#pragma once

#include "engine/core/Component.h"

namespace plumwick {

class AdvertTrigger : public engine::Component {
 public:
  void ShowAds();
};

}  // namespace plumwick
