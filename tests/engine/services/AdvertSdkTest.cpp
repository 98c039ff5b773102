/*
 * Drives the local advert SDK through an engine stepped in quarter-second frames and checks when
 * placements become ready, how a showing ends and who is told. Show either fails at once through
 * its callback or opens one advert, which the engine then steps until the presenter or the viewer
 * ends it. A scripted presenter records its Begin, Step and End calls, while the fixture collects
 * the callback results, so both sides can be compared. The disabled switch and the shared
 * presenter are static, so the fixture resets them after each test.
 */
#include "engine/services/AdvertSdk.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using engine::AdvertPresenter;
using engine::AdvertResult;
using engine::AdvertShowing;
using engine::LocalAdvertSdk;

namespace {

constexpr std::string_view kDefault = LocalAdvertSdk::kDefaultPlacement;
constexpr std::string_view kRewarded = LocalAdvertSdk::kRewardedPlacement;

// A presenter a test drives by hand: it closes the advert by the viewer at a chosen second.
class ScriptedPresenter : public AdvertPresenter {
 public:
  bool Begin(AdvertShowing& advert) override {
    begun.push_back(advert.Placement());
    // The placement is recorded even when the presenter refuses, so a test can tell a refused
    // advert from one that was never offered.
    return acceptBegin;
  }
  void Step(AdvertShowing& advert) override {
    ++steps;
    buttonSeen = buttonSeen || advert.CloseButtonVisible();
    // Asks again on each step once the time has come. The SDK ignores the request while the close
    // button is hidden, so the advert closes on the first step at which the button shows.
    if (closeAt && advert.Elapsed() >= *closeAt) advert.CloseByViewer();
  }
  void End(const AdvertShowing& /*advert*/, AdvertResult result) override { ended.push_back(result); }

  bool acceptBegin = true;
  std::optional<double> closeAt;
  bool buttonSeen = false;
  int steps = 0;
  std::vector<std::string> begun;
  std::vector<AdvertResult> ended;
};

class AdvertSdkTest : public ::testing::Test {
 protected:
  AdvertSdkTest() { engine::Log::SetEchoToStderr(false); }
  // The disabled switch, the shared presenter and the log echo outlive a single test, so a value
  // left behind would change the tests that follow.
  ~AdvertSdkTest() override {
    LocalAdvertSdk::SetAdvertsDisabled(false);
    LocalAdvertSdk::SetSharedPresenter(nullptr);
    engine::Log::SetEchoToStderr(true);
  }
  void Seconds(double seconds) {
    // A step of 0.25 is exact in binary, so the sum gathers no rounding error: 2.75 s gives 11
    // frames and 5 s gives 20. The small margin prevents an extra frame when the requested length
    // itself is slightly off.
    for (double t = 0; t < seconds - 1e-9; t += 0.25) engine.RunFrame(0.25);
  }
  LocalAdvertSdk::ShowCallback Recorder() {
    return [this](AdvertResult r) { results.push_back(r); };
  }

  // Each SDK is a local of a test body, so it is destroyed before the engine that steps it.
  engine::Engine engine;
  std::vector<AdvertResult> results;
};

}  // namespace

TEST_F(AdvertSdkTest, PlacementsBecomeReadyAfterTheLoadTime) {
  LocalAdvertSdk sdk;
  EXPECT_EQ(sdk.DefaultPlacement(), "defaultZone");
  EXPECT_FALSE(sdk.IsReady(kDefault));
  // Eleven frames stop one short of the 3 s load time; the single frame after them reaches it
  // exactly, and that is enough to be ready.
  Seconds(2.75);
  EXPECT_FALSE(sdk.IsReady(kDefault));
  EXPECT_FALSE(sdk.IsReady(kRewarded));
  Seconds(0.25);
  EXPECT_TRUE(sdk.IsReady(kDefault));
  EXPECT_TRUE(sdk.IsReady(kRewarded));
  EXPECT_FALSE(sdk.IsReady("noSuchZone"));
}

TEST_F(AdvertSdkTest, LoadTimeCountsRealTimeNotGameTime) {
  LocalAdvertSdk sdk;
  engine.SetTimeScale(0);
  Seconds(3);
  EXPECT_TRUE(sdk.IsReady(kDefault));
}

TEST_F(AdvertSdkTest, HeadlessPresenterFinishesTheAdvertAfterItsDuration) {
  LocalAdvertSdk::Settings settings;
  settings.readyMode = LocalAdvertSdk::ReadyMode::Immediately;
  // No presenter is set here, neither the SDK's own nor a shared one, so the built-in one runs the
  // advert and ends it without a viewer.
  LocalAdvertSdk sdk(settings);
  sdk.Show(kDefault, Recorder());

  ASSERT_TRUE(sdk.IsShowing());
  EXPECT_EQ(sdk.Current()->Placement(), "defaultZone");
  EXPECT_FALSE(sdk.IsReady(kDefault));  // nothing is ready while an advert is open
  EXPECT_FALSE(sdk.IsReady(kRewarded));
  engine.SetTimeScale(0);              // a paused game does not hold the advert
  // Nineteen frames leave the 5 s advert open and the twentieth closes it, all at time scale zero.
  Seconds(4.75);
  EXPECT_TRUE(sdk.IsShowing());
  EXPECT_TRUE(results.empty());
  Seconds(0.25);
  EXPECT_FALSE(sdk.IsShowing());
  EXPECT_EQ(results, std::vector<AdvertResult>{AdvertResult::Finished});
  Seconds(10);
  EXPECT_EQ(results.size(), 1u);  // told once
}

TEST_F(AdvertSdkTest, APlacementLoadsAgainAfterItsAdvert) {
  LocalAdvertSdk sdk;
  Seconds(3);
  sdk.Show(kDefault, Recorder());
  Seconds(5);
  ASSERT_EQ(results, std::vector<AdvertResult>{AdvertResult::Finished});
  // Only the placement that was shown has to load again, for another 3 s; the rewarded one keeps
  // the readiness it reached before the show.
  EXPECT_FALSE(sdk.IsReady(kDefault));
  EXPECT_TRUE(sdk.IsReady(kRewarded));
  Seconds(3);
  EXPECT_TRUE(sdk.IsReady(kDefault));
}

TEST_F(AdvertSdkTest, ShowsThatCannotStartFailBeforeShowReturns) {
  struct Case {
    const char* what;
    LocalAdvertSdk::ReadyMode mode;
    bool disabled;
    std::string_view placement;
  };
  // Each row has a single reason to fail: the last two use the immediate mode, so loading cannot
  // be what stops them.
  const Case cases[] = {
      {"never ready", LocalAdvertSdk::ReadyMode::Never, false, kDefault},
      {"still loading", LocalAdvertSdk::ReadyMode::AfterLoading, false, kDefault},
      {"switched off", LocalAdvertSdk::ReadyMode::Immediately, true, kDefault},
      {"unknown placement", LocalAdvertSdk::ReadyMode::Immediately, false, "noSuchZone"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Set on every pass because the switch is shared by all SDK objects; otherwise the "switched
    // off" row would also decide the row after it.
    LocalAdvertSdk::SetAdvertsDisabled(c.disabled);
    LocalAdvertSdk::Settings settings;
    settings.readyMode = c.mode;
    LocalAdvertSdk sdk(settings);
    results.clear();
    EXPECT_FALSE(sdk.IsReady(c.placement));
    sdk.Show(c.placement, Recorder());
    EXPECT_EQ(results, std::vector<AdvertResult>{AdvertResult::Failed});
    EXPECT_FALSE(sdk.IsShowing());
    sdk.Show(c.placement, {});  // no callback: nothing to tell, nothing breaks
  }
}

TEST_F(AdvertSdkTest, SwitchedOffNothingIsEverReady) {
  LocalAdvertSdk::SetAdvertsDisabled(true);
  LocalAdvertSdk sdk;
  Seconds(10);
  EXPECT_FALSE(sdk.IsReady(kDefault));
  EXPECT_FALSE(sdk.IsReady(kRewarded));
}

TEST_F(AdvertSdkTest, ASecondAdvertWhileOneIsOpenFails) {
  LocalAdvertSdk::Settings settings;
  settings.readyMode = LocalAdvertSdk::ReadyMode::Immediately;
  LocalAdvertSdk sdk(settings);
  std::vector<AdvertResult> second;
  sdk.Show(kDefault, Recorder());
  sdk.Show(kRewarded, [&](AdvertResult r) { second.push_back(r); });
  // The refusal goes to the second caller's own callback, and the open advert runs on to its
  // normal end.
  EXPECT_EQ(second, std::vector<AdvertResult>{AdvertResult::Failed});
  EXPECT_EQ(sdk.Current()->Placement(), "defaultZone");
  Seconds(5);
  EXPECT_EQ(results, std::vector<AdvertResult>{AdvertResult::Finished});
}

TEST_F(AdvertSdkTest, ViewerClosingBeforeTheEndSkipsAndAfterItFinishes) {
  struct Case {
    std::string_view placement;
    double closeAt;
    AdvertResult expected;
    // When the advert really ends, which is later than closeAt if the viewer asks while the button
    // is still hidden.
    double closedAfter;
  };
  // The default placement's button shows at 3 s of 5; the rewarded one's only at the end.
  const Case cases[] = {
      {kDefault, 1.0, AdvertResult::Skipped, 3.0},  // the hidden button cannot be pressed
      {kDefault, 4.0, AdvertResult::Skipped, 4.0},
      {kDefault, 6.0, AdvertResult::Finished, 6.0},
      {kRewarded, 3.0, AdvertResult::Finished, 5.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.placement) + " closed at " + std::to_string(c.closeAt));
    auto presenter = std::make_shared<ScriptedPresenter>();
    presenter->closeAt = c.closeAt;
    LocalAdvertSdk::Settings settings;
    settings.readyMode = LocalAdvertSdk::ReadyMode::Immediately;
    LocalAdvertSdk sdk(settings);
    sdk.SetPresenter(presenter);
    results.clear();
    sdk.Show(c.placement, Recorder());
    // Stops one frame before the expected end, so the result must arrive on exactly the next one.
    // For a request at 1.0 s that means nothing by 2.75 s and Skipped at 3.0 s.
    Seconds(c.closedAfter - 0.25);
    EXPECT_TRUE(results.empty());
    Seconds(0.25);
    EXPECT_EQ(results, std::vector<AdvertResult>{c.expected});
    EXPECT_EQ(presenter->ended, std::vector<AdvertResult>{c.expected});
    EXPECT_TRUE(presenter->buttonSeen);
    EXPECT_FALSE(sdk.IsShowing());
  }
}

TEST_F(AdvertSdkTest, ThePresenterInUseIsTheSdksOwnThenTheSharedOne) {
  auto shared = std::make_shared<ScriptedPresenter>();
  auto own = std::make_shared<ScriptedPresenter>();
  LocalAdvertSdk::SetSharedPresenter(shared);
  LocalAdvertSdk::Settings settings;
  settings.readyMode = LocalAdvertSdk::ReadyMode::Immediately;
  LocalAdvertSdk sdk(settings);

  // The scripted presenter does not end an advert by itself; closing at 5 s, the full length,
  // gives Finished.
  shared->closeAt = 5;
  sdk.Show(kDefault, Recorder());
  Seconds(5);
  EXPECT_EQ(shared->begun, std::vector<std::string>{"defaultZone"});

  sdk.SetPresenter(own);
  own->acceptBegin = false;  // a presenter that cannot show the picture
  sdk.Show(kRewarded, Recorder());
  EXPECT_EQ(own->begun, std::vector<std::string>{"rewardedVideoZone"});
  EXPECT_EQ(shared->begun.size(), 1u);
  // The refused show adds Failed before Show returns, since no frame has run in between, and the
  // refusing presenter is never stepped.
  EXPECT_EQ(results, (std::vector<AdvertResult>{AdvertResult::Finished, AdvertResult::Failed}));
  EXPECT_FALSE(sdk.IsShowing());
  EXPECT_EQ(own->steps, 0);
}

TEST_F(AdvertSdkTest, TheResultCallbackMayShowTheNextAdvert) {
  LocalAdvertSdk::Settings settings;
  settings.readyMode = LocalAdvertSdk::ReadyMode::Immediately;
  LocalAdvertSdk sdk(settings);
  sdk.Show(kDefault, [&](AdvertResult r) {
    results.push_back(r);
    // The first advert must already be closed when its callback runs, or this Show would fail as a
    // second advert does. The inner callback only records, so the chain ends after two.
    sdk.Show(kRewarded, Recorder());
  });
  Seconds(5);
  ASSERT_TRUE(sdk.IsShowing());
  EXPECT_EQ(sdk.Current()->Placement(), "rewardedVideoZone");
  Seconds(5);
  EXPECT_EQ(results, (std::vector<AdvertResult>{AdvertResult::Finished, AdvertResult::Finished}));
}

TEST_F(AdvertSdkTest, AnSdkGoneWhileShowingEndsTheAdvertQuietly) {
  // Held outside the block so that its records can still be read after the SDK is gone.
  auto presenter = std::make_shared<ScriptedPresenter>();
  {
    LocalAdvertSdk::Settings settings;
    settings.readyMode = LocalAdvertSdk::ReadyMode::Immediately;
    LocalAdvertSdk sdk(settings);
    sdk.SetPresenter(presenter);
    sdk.Show(kDefault, Recorder());
    Seconds(1);
  }
  Seconds(10);  // the engine no longer steps it
  // Destroying the SDK ends the open advert for the presenter as Failed but does not call the show
  // callback, so results stays empty. The four steps are the four frames of the one second it ran.
  EXPECT_EQ(presenter->ended, std::vector<AdvertResult>{AdvertResult::Failed});
  EXPECT_EQ(presenter->steps, 4);
  EXPECT_TRUE(results.empty());
}
