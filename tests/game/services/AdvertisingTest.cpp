#include "game/services/Advertising.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/services/AdvertSdk.h"
#include "game/frame/Game.h"
#include "game/frame/UserPref.h"
#include "game/services/Analytics.h"
#include "game/services/VistraAds.h"
#include "tests/game/services/ServicesFixture.h"

using plumwick::Advertising;
using services_test::AnalyticsLines;
using services_test::FakeSdk;
using services_test::OtherUnit;

namespace {

class AdvertisingTest : public GameFixture {
 protected:
  AdvertisingTest() {
    analytics = engine::SceneObject::Create("Analytics")->AddComponent<plumwick::Analytics>();
    ads.SetAnalytics(analytics);
  }

  // Game time passes (the game clock follows the frame time at time scale 1).
  void Wait(double seconds) { engine.RunFrame(seconds); }
  // Calls ShowAds and tells whether an advert was shown.
  bool LevelOpened() {
    // An advert is noticed by the growth of the SDK's list, so this sees adverts of the game's own
    // unit but not those of an OtherUnit.
    size_t before = sdk->shows.size();
    ads.ShowAds();
    return sdk->shows.size() > before;
  }
  std::vector<nlohmann::ordered_json> AdvertEvents() {
    // The sink is flushed first, or events it still holds would be missing from the lines read
    // back.
    analytics->Sink().Flush();
    std::vector<nlohmann::ordered_json> out;
    for (auto& line : AnalyticsLines())
      if (line["category"] == "ADS") out.push_back(line);
    return out;
  }

  // Members are built in this order, and the service below takes the SDK at once, so the SDK has
  // to come before it.
  std::shared_ptr<FakeSdk> sdk = std::make_shared<FakeSdk>();
  Advertising::Schedule schedule{1, 60.0f};
  // The function returns the fixture's field as it is at the time of the call, so a test can
  // assign a new schedule and the next ShowAds uses it.
  Advertising ads{sdk, [this] { return schedule; }};
  plumwick::Analytics* analytics = nullptr;
};

}  // namespace

TEST_F(AdvertisingTest, InitAddsTheGameUnitAndPreparesIt) {
  ads.Init();
  ASSERT_EQ(ads.Units().size(), 1u);
  EXPECT_EQ(ads.Units()[0]->TypeName(), "VistraAds");
  EXPECT_NE(dynamic_cast<Advertising::VistraAds*>(ads.Units()[0].get()), nullptr);
  EXPECT_LT(IndexOf("InitAds"), IndexOf("Init VistraAds"));
  // The order check above could also pass for a line that was not found, so this makes sure that
  // the first one is there.
  EXPECT_GE(IndexOf("InitAds"), 0);
}

TEST_F(AdvertisingTest, FrequencyAndIntervalDecideWhichLevelsShowAnAdvert) {
  // The waits are relative: each one is added to the game time that the calls before it have used.
  struct Call {
    double waitBefore;
    bool shown;
  };
  struct Case {
    const char* what;
    int32_t frequency;
    float interval;
    double initAt;
    std::vector<Call> calls;
  };
  // In "a minute apart" the calls come 30, 61, 81 and 121 s after Init. The second is shown at 61,
  // and the last exactly 60 s later, so reaching the interval is enough. In "the count waits for
  // the interval" the count of 2 is met at 20 s but the minute is not; at 70 s both are, and the
  // call 1 s later is held back again.
  const std::vector<Case> cases = {
      {"every third level", 3, 0, 0,
       {{1, false}, {1, false}, {1, true}, {1, false}, {1, false}, {1, true}, {1, false}, {1, false}, {1, true}}},
      {"a minute apart", 1, 60, 0, {{30, false}, {31, true}, {20, false}, {40, true}}},
      {"the minute counts from Init", 1, 60, 10, {{55, false}, {5, true}}},
      {"a frequency of 0 is 1", 0, 0, 0, {{1, true}, {0, true}, {0, true}}},
      {"a negative frequency is 1", -2, 0, 0, {{1, true}, {1, true}}},
      // The count is kept while the interval holds the advert back, so the first level after it goes on.
      {"the count waits for the interval", 2, 60, 0, {{10, false}, {10, false}, {50, true}, {1, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case has its own SDK and service, so no count or interval is carried over. The game
    // clock does run on between the cases.
    auto fake = std::make_shared<FakeSdk>();
    Advertising::Schedule s{c.frequency, c.interval};
    Advertising local(fake, [s] { return s; });
    // Time spent before Init must not count: with 10 s here and 55 s after it, 65 s have passed in
    // all, yet the first call shows nothing.
    Wait(c.initAt);
    local.Init();
    for (size_t i = 0; i < c.calls.size(); ++i) {
      Wait(c.calls[i].waitBefore);
      size_t before = fake->shows.size();
      local.ShowAds();
      EXPECT_EQ(fake->shows.size() > before, c.calls[i].shown) << "call " << i + 1;
    }
  }
}

TEST_F(AdvertisingTest, LogsTheScheduleAndTheReadyUnits) {
  schedule = {1, 0.5f};
  ads.Init();
  Wait(1);
  ads.ShowAds();
  EXPECT_GE(IndexOf("Try to show Ads. adsInAppFrequency = 1, adsInterval = 0.5"), 0);
  EXPECT_GE(IndexOf("VistraAds IsReady True"), 0);
  EXPECT_GE(IndexOf("ShowAds. ready - 1"), 0);
  schedule = {1, 60};
  // No time has passed since the last advert, so this call is held back by the interval. Its
  // schedule line is logged all the same, which shows that the line comes before the decision.
  ads.ShowAds();
  EXPECT_GE(IndexOf("adsInAppFrequency = 1, adsInterval = 60"), 0);
}

TEST_F(AdvertisingTest, APausedGameHoldsTheInterval) {
  ads.Init();
  // At time scale 0 the hundred one-second frames add nothing to the game clock. The interval then
  // needs its full 60 s: 59 are too few and one more is enough.
  engine.SetTimeScale(0);
  for (int i = 0; i < 100; ++i) Wait(1);
  EXPECT_FALSE(LevelOpened());
  engine.SetTimeScale(1);
  Wait(59);
  EXPECT_FALSE(LevelOpened());
  Wait(1);
  EXPECT_TRUE(LevelOpened());
}

TEST_F(AdvertisingTest, NoReadyUnitShowsNothingAndTheNextLevelTriesAgain) {
  schedule = {2, 0};
  ads.Init();
  // Readiness is set per placement, and this is the one that the game's unit asks for.
  sdk->ready["defaultZone"] = false;
  Wait(1);
  EXPECT_FALSE(LevelOpened());  // count 1 of 2
  EXPECT_FALSE(LevelOpened());  // due, but nothing is ready
  EXPECT_GE(IndexOf("VistraAds IsReady False"), 0);
  EXPECT_GE(IndexOf("ShowAds. ready - 0"), 0);
  // An attempt that finds no ready unit must not be reported as an advert.
  EXPECT_TRUE(AdvertEvents().empty());
  sdk->ready["defaultZone"] = true;
  EXPECT_TRUE(LevelOpened());   // the count test passes at once
  EXPECT_FALSE(LevelOpened());  // and starts over after the advert
}

TEST_F(AdvertisingTest, TheGameUnitShowsTheDefaultPlacementWithoutACallback) {
  schedule = {1, 0};
  ads.Init();
  Wait(1);
  ASSERT_TRUE(LevelOpened());
  ASSERT_EQ(sdk->shows.size(), 1u);
  EXPECT_EQ(sdk->shows[0].placement, "defaultZone");
  EXPECT_FALSE(sdk->shows[0].callback);
  // The advert's outcome is not observed: a failed one still resets both counters.
  schedule = {2, 10};
  // 20 s is more than the new interval of 10, so only the count of 2 decides: the first call is
  // one short and the second shows.
  Wait(20);
  EXPECT_FALSE(LevelOpened());
  EXPECT_TRUE(LevelOpened());
}

TEST_F(AdvertisingTest, EachAdvertShownLogsItsAnalyticsEvent) {
  schedule = {1, 0};
  ads.Init();
  Wait(1);
  ASSERT_TRUE(LevelOpened());
  std::vector<nlohmann::ordered_json> events = AdvertEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["action"], "Show Ads. Type - VistraAds");
  EXPECT_FALSE(events[0].contains("label"));
  EXPECT_EQ(events[0]["values"], (nlohmann::ordered_json{{"", 0}}));
  sdk->ready["defaultZone"] = false;
  // The count and the interval both allow an advert here, so only the missing readiness stops it.
  EXPECT_FALSE(LevelOpened());
  EXPECT_EQ(AdvertEvents().size(), 1u);  // no advert, no event
}

TEST_F(AdvertisingTest, WithoutAnAnalyticsComponentTheAdvertIsStillShown) {
  schedule = {1, 0};
  ads.SetAnalytics(nullptr);
  ads.Init();
  Wait(1);
  EXPECT_TRUE(LevelOpened());
  // A missing component is logged and then passed over; it must not keep the advert from the
  // player.
  EXPECT_GE(IndexOf("[Advertising] No analytics component"), 0);
}

TEST_F(AdvertisingTest, ReadyUnitsTakeTurnsAmongThoseReadyAtTheMoment) {
  schedule = {1, 0};
  auto unit = std::make_unique<OtherUnit>();
  // The pointer is taken before the unit is moved into the service, which then owns it, so it may
  // be used only while the service lives.
  OtherUnit* second = unit.get();
  ads.Init();
  ads.AddUnit(std::move(unit));
  EXPECT_EQ(second->inits, 1);  // added after Init: prepared at once
  Wait(1);

  std::vector<std::string> order;
  // Makes one call and notes which unit's counter rose. A call that shows nothing adds no entry,
  // so the final comparison would catch it.
  auto next = [&] {
    size_t vistra = sdk->shows.size();
    int otherShown = second->shown;
    ads.ShowAds();
    if (sdk->shows.size() > vistra) order.push_back("VistraAds");
    if (second->shown > otherShown) order.push_back("OtherUnit");
  };
  next();
  next();
  next();
  // The turn is a running index taken modulo the number of ready units: 3 % 1 = 0 picks the only
  // one left, OtherUnit.
  sdk->ready["defaultZone"] = false;  // index 3 over the one ready unit
  next();
  sdk->ready["defaultZone"] = true;   // index 4 over both
  next();
  // The last entry shows that the index also moves on when one unit is ready. 4 % 2 = 0 gives
  // VistraAds; had it stayed at 3, 3 % 2 = 1 would have given OtherUnit.
  EXPECT_EQ(order, (std::vector<std::string>{"VistraAds", "OtherUnit", "VistraAds", "OtherUnit", "VistraAds"}));

  std::vector<std::string> actions;
  for (auto& e : AdvertEvents()) actions.push_back(e["action"]);
  EXPECT_EQ(actions, (std::vector<std::string>{"Show Ads. Type - VistraAds", "Show Ads. Type - OtherUnit",
                                               "Show Ads. Type - VistraAds", "Show Ads. Type - OtherUnit",
                                               "Show Ads. Type - VistraAds"}));
}

TEST_F(AdvertisingTest, ReadsTheScheduleFromTheGameConfiguration) {
  // Made without a schedule function, the service reads the game's configuration. Before the game
  // has booted there is none, and ShowAds throws; Init alone does not need it.
  Advertising withoutConfig(sdk);
  withoutConfig.Init();
  EXPECT_THROW(withoutConfig.ShowAds(), std::logic_error);

  engine.Scenes().LoadSceneNow("Initializing");  // boots the game: Game::Config() exists
  ASSERT_NE(plumwick::Game::Config(), nullptr);
  Advertising fromConfig(sdk);
  fromConfig.Init();
  fromConfig.ShowAds();
  // No time has passed since Init, so the interval of 60 is not met. The logged line is enough to
  // show which values were read.
  EXPECT_GE(IndexOf("Try to show Ads. adsInAppFrequency = 1, adsInterval = 60"), 0);
}

TEST_F(AdvertisingTest, OverTheLocalSdkAnAdvertRunsHeadlessToItsEnd) {
  auto localSdk = std::make_shared<engine::LocalAdvertSdk>();  // the headless presenter
  Advertising local(localSdk, [] { return Advertising::Schedule{1, 0}; });
  local.SetAnalytics(analytics);
  local.Init();
  // The frequency is 1 and the interval 0, so only the SDK's readiness can hold back the first
  // call.
  Frames(100);  // 2 s: the placement is still loading
  local.ShowAds();
  EXPECT_FALSE(localSdk->IsShowing());
  Frames(50);
  // After 3 s in all the placement is ready, and the same call now starts the advert.
  local.ShowAds();
  ASSERT_TRUE(localSdk->IsShowing());
  EXPECT_EQ(localSdk->Current()->Placement(), "defaultZone");
  Frames(250);  // 5 s
  EXPECT_FALSE(localSdk->IsShowing());
  // One event for two calls: the attempt made while loading left none.
  EXPECT_EQ(AdvertEvents().size(), 1u);
}

TEST_F(AdvertisingTest, TheRewardedAdvertReportsItsResultByMeaning) {
  ads.Init();
  auto& unit = *ads.Units()[0];
  EXPECT_TRUE(unit.IsReadyReward());
  // The question goes to the rewarded placement and not to the default one, so the two can be
  // ready independently.
  EXPECT_EQ(sdk->asked.back(), "rewardedVideoZone");
  EXPECT_GE(IndexOf("VistraAds IsReadyReward True"), 0);

  struct Case {
    engine::AdvertResult sdkResult;
    Advertising::AdsShowResult expected;
  };
  const Case cases[] = {{engine::AdvertResult::Finished, Advertising::AdsShowResult::Finished},
                        {engine::AdvertResult::Skipped, Advertising::AdsShowResult::Skipped},
                        {engine::AdvertResult::Failed, Advertising::AdsShowResult::Failed}};
  for (const Case& c : cases) {
    std::vector<Advertising::AdsShowResult> heard;
    // The answers are collected in a list, so a callback that is called twice fails as well as one
    // with the wrong result.
    unit.ShowRewardAds([&](Advertising::AdsShowResult r) { heard.push_back(r); });
    ASSERT_FALSE(sdk->shows.empty());
    EXPECT_EQ(sdk->shows.back().placement, "rewardedVideoZone");
    ASSERT_TRUE(sdk->shows.back().callback);
    // The fake only stores the callback, so the test answers in place of the SDK.
    sdk->shows.back().callback(c.sdkResult);
    EXPECT_EQ(heard, std::vector<Advertising::AdsShowResult>{c.expected});
  }
  EXPECT_EQ(Count("SHOW VISTRA REWARD ADS"), 3);

  // A value the unit does not know tells nobody.
  int calls = 0;
  unit.ShowRewardAds([&](Advertising::AdsShowResult) { ++calls; });
  // 7 matches none of the three results. The unit drops it and does not pass on a guess, so a
  // caller cannot count on always being answered.
  sdk->shows.back().callback(static_cast<engine::AdvertResult>(7));
  EXPECT_EQ(calls, 0);
}

TEST_F(AdvertisingTest, AnAnswerAfterTheServiceIsGoneIsIgnored) {
  int calls = 0;
  {
    Advertising gone(sdk, [] { return Advertising::Schedule{1, 0}; });
    gone.Init();
    // The SDK is shared with the fixture and outlives this block, and so does the callback it has
    // stored.
    gone.Units()[0]->ShowRewardAds([&](Advertising::AdsShowResult) { ++calls; });
  }
  ASSERT_EQ(sdk->shows.size(), 1u);
  // The service and its unit are destroyed by now. The stored callback has to notice that and must
  // not touch the unit or call the listener.
  sdk->shows[0].callback(engine::AdvertResult::Finished);
  EXPECT_EQ(calls, 0);
}

// The parents' switch: off, no advert ever, however due; on again, the schedule goes on.
TEST_F(AdvertisingTest, WithTheParentsSwitchOffNoAdvertIsEverShown) {
  schedule = {1, 0};
  ads.Init();
  plumwick::Game::UserPrefForTests()->Data().showAdverts = false;
  for (int level = 0; level < 5; ++level) {
    Wait(100);
    EXPECT_FALSE(LevelOpened()) << "level " << level;
  }
  plumwick::Game::UserPrefForTests()->Data().showAdverts = true;
  EXPECT_TRUE(LevelOpened());
}
