// Advertising: decides when a full-screen advert is shown between levels and asks an ad unit to
// show it. The level host calls ShowAds once per opened level; an advert is shown once enough
// calls have passed since the last one (the frequency) and enough scaled game time (the
// interval), both read from the configuration at every call. The ready units are used in turn.
//
// Notes
// - With the parents' adverts switch off (the saved showAdverts) ShowAds shows nothing and counts
//   nothing.
// - A frequency of 0 or less behaves like 1. Pausing (time scale 0) holds the interval.
// - A failed or skipped advert still resets both counters; when no unit is ready nothing is
//   shown, and the next call tries again (the count test then passes at once).
// - Every advert shown logs the analytics event ("ADS", "Show Ads. Type - " + the unit's class
//   name, empty label, 0) through the analytics component given by SetAnalytics.
// - The game's one unit is VistraAds over the advert SDK given on construction (by default a
//   local one of its own).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace engine {
class AdvertSdk;
}

namespace plumwick {

class Analytics;

class Advertising {
 public:
  enum class AdsShowResult : int32_t { Finished = 0, Skipped = 1, Failed = 2 };
  using AdsShowCallback = std::function<void(AdsShowResult result)>;
  class AdsUnit;
  class VistraAds;

  // The values ShowAds reads at every call.
  struct Schedule {
    int32_t frequency = 1;
    float interval = 60.0f;
  };
  using ScheduleSource = std::function<Schedule()>;

  // Over a local advert SDK of its own, reading the schedule from Game::Config().
  Advertising();
  // Over the given SDK; an empty source reads the schedule from Game::Config().
  explicit Advertising(std::shared_ptr<engine::AdvertSdk> sdk, ScheduleSource schedule = {});
  ~Advertising();
  Advertising(const Advertising&) = delete;
  Advertising& operator=(const Advertising&) = delete;

  // Adds the game's unit, prepares every unit and starts the interval from now.
  void Init();
  // Called once per opened level: shows an advert when one is due and a unit is ready.
  void ShowAds();

  // Appends a unit; one added after Init is prepared at once.
  void AddUnit(std::unique_ptr<AdsUnit> unit);
  void SetAnalytics(Analytics* analytics);

  engine::AdvertSdk& Sdk() const { return *_sdk; }
  const std::vector<std::unique_ptr<AdsUnit>>& Units() const { return _adsUnits; }

 private:
  Schedule ReadSchedule() const;

  int32_t _toAdsCount = 0;
  float _toAdsTime = 0;
  int32_t _adsIndex = 0;
  std::shared_ptr<engine::AdvertSdk> _sdk;  // before the units, which use it
  std::vector<std::unique_ptr<AdsUnit>> _adsUnits;
  ScheduleSource _schedule;
  engine::Ref<Analytics> _analytics;
  bool _initialized = false;
};

}  // namespace plumwick
