#include "game/services/Advertising.h"

#include <charconv>
#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/AdvertSdk.h"
#include "game/frame/Config.h"
#include "game/frame/Game.h"
#include "game/frame/UserPref.h"
#include "game/services/AdsUnit.h"
#include "game/services/Analytics.h"
#include "game/services/VistraAds.h"

namespace plumwick {
namespace {

// The shortest text that reads back as the same float ("60", "0.5").
std::string FloatText(float value) {
  char buffer[32];
  // to_chars writes no terminating zero, so the string is cut at the end pointer it returns.
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace

Advertising::Advertising() : Advertising(std::make_shared<engine::LocalAdvertSdk>()) {}

Advertising::Advertising(std::shared_ptr<engine::AdvertSdk> sdk, ScheduleSource schedule)
    : _sdk(std::move(sdk)), _schedule(std::move(schedule)) {}

Advertising::~Advertising() = default;

void Advertising::SetAnalytics(Analytics* analytics) { _analytics = analytics; }

Advertising::Schedule Advertising::ReadSchedule() const {
  // A schedule source given to the constructor takes precedence, and the configuration is then not
  // needed.
  if (_schedule) return _schedule();
  const Config* config = Game::Config();
  if (!config) throw std::logic_error("Advertising needs the configuration (Game::Config) before ShowAds");
  return Schedule{config->GetIntValue(Config::adsFrequency), config->GetFloatValue(Config::adsInterval)};
}

void Advertising::Init() {
  engine::Log::Info("InitAds");
  _adsUnits.push_back(std::make_unique<VistraAds>(*_sdk));
  for (const auto& unit : _adsUnits) unit->Init();
  _toAdsTime = engine::Time::GameTime();
  _initialized = true;
}

void Advertising::AddUnit(std::unique_ptr<AdsUnit> unit) {
  // The reference is taken before the move, which leaves unit null. Units added before Init are
  // initialized by its loop, later ones here.
  AdsUnit& added = *unit;
  _adsUnits.push_back(std::move(unit));
  if (_initialized) added.Init();
}

void Advertising::ShowAds() {
  // A parent who turned the adverts off never sees one, whatever the schedule says.
  if (const UserPref* pref = Game::UserPref(); pref && !pref->Data().showAdverts) {
    engine::Log::Info("No advert: the parents turned adverts off");
    return;
  }
  const Schedule schedule = ReadSchedule();
  engine::Log::Info("Try to show Ads. adsInAppFrequency = " + std::to_string(schedule.frequency) +
                    ", adsInterval = " + FloatText(schedule.interval));

  ++_toAdsCount;
  if (_toAdsCount < schedule.frequency) return;
  if (engine::Time::GameTime() < _toAdsTime + schedule.interval) return;

  std::vector<AdsUnit*> ready;
  for (const auto& unit : _adsUnits)
    if (unit->IsReady()) ready.push_back(unit.get());
  engine::Log::Info("ShowAds. ready - " + std::to_string(ready.size()));
  if (ready.empty()) return;

  AdsUnit* unit = ready[static_cast<size_t>(_adsIndex) % ready.size()];
  ++_adsIndex;

  if (Analytics* analytics = _analytics.Get())
    analytics->LogEvent("ADS", "Show Ads. Type - " + unit->TypeName(), "", 0);
  else
    engine::Log::Warning("[Advertising] No analytics component: the advert shown is not logged");

  unit->ShowAds();
  _toAdsCount = 0;
  _toAdsTime = engine::Time::GameTime();
}

}  // namespace plumwick
