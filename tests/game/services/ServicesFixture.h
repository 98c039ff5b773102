// Test helpers for the advertising and analytics services: an advert SDK whose readiness and
// answers a test sets, an ad unit of a second network, and the lines of the analytics file.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/services/AdvertSdk.h"
#include "game/services/AdsUnit.h"
#include "tests/game/frame/GameFixture.h"

namespace services_test {

class FakeSdk : public engine::AdvertSdk {
 public:
  struct ShowCall {
    std::string placement;
    ShowCallback callback;
  };

  std::string DefaultPlacement() const override { return "defaultZone"; }
  bool IsReady(std::string_view placement) const override {
    asked.emplace_back(placement);
    auto it = ready.find(std::string(placement));
    return it != ready.end() && it->second;
  }
  void Show(std::string_view placement, ShowCallback callback) override {
    shows.push_back(ShowCall{std::string(placement), std::move(callback)});
  }

  std::map<std::string, bool> ready{{"defaultZone", true}, {"rewardedVideoZone", true}};
  mutable std::vector<std::string> asked;
  std::vector<ShowCall> shows;
};

// A unit of another network, so that two units can take turns.
class OtherUnit : public plumwick::Advertising::AdsUnit {
 public:
  void Init() override { ++inits; }
  bool IsReady() override { return ready; }
  bool IsReadyReward() override { return ready; }
  void ShowAds() override { ++shown; }
  void ShowRewardAdsInternal() override {}
  std::string TypeName() const override { return "OtherUnit"; }

  bool ready = true;
  int inits = 0;
  int shown = 0;
};

// Every line of the analytics file, parsed.
inline std::vector<nlohmann::ordered_json> AnalyticsLines() {
  std::vector<nlohmann::ordered_json> out;
  std::ifstream in(engine::Application::PersistentDataPath() / "analytics.jsonl");
  for (std::string line; std::getline(in, line);) out.push_back(nlohmann::ordered_json::parse(line));
  return out;
}

}  // namespace services_test
