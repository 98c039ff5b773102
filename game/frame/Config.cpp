#include "game/frame/Config.h"


namespace plumwick {
namespace {

// The app's page in the iOS store. No code opens it; it is kept so both stores have an entry.
constexpr const char* kIosStoreLink = "itms-apps://apps.example/app/id1234567890";
// More games: the developer's own page in the store (this game's page is what rating opens).
constexpr const char* kMoreAppsLink = "market://search?q=pub:Plumwick";

}  // namespace

void Config::Init() {
  _defaults.emplace(adsInterval, std::any(60.0f));
  _defaults.emplace(adsFrequency, std::any(int32_t{1}));
  _defaults.emplace(feedAdsLaunchWait, std::any(int32_t{1}));
  _defaults.emplace(tryMoreLinkAndroid, std::any(std::string(kMoreAppsLink)));
  _defaults.emplace(tryMoreLinkIOS, std::any(std::string(kIosStoreLink)));
}

const std::any& Config::Stored(std::string_view key) const {
  auto it = _defaults.find(key);
  if (it == _defaults.end()) throw std::out_of_range("Config: no value for the key \"" + std::string(key) + "\"");
  return it->second;
}

}  // namespace plumwick
