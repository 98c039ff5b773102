#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Input.h"
#include "engine/render/gpu/GpuDevice.h"
#include "engine/render/gui/GuiPass.h"
#include "game/devtools/DebugUtils.h"
#include "game/devtools/FrameTimeCounter.h"
#include "game/devtools/OverlayControllerComponent.h"

using namespace plumwick;

using namespace engine;

namespace {

// An overlay with a hidden console panel, a GUI pass on the null device and the touch list.
class Overlay : public ::testing::Test {
 protected:
  Overlay() : _device(CreateNullGpuDevice()) {
    Input::Reset();
    InputSystem::Install();
    GuiPass::Install(*_device);
    SceneObject* root = SceneObject::Create("Overlay");
    _console = SceneObject::Create("Console");
    _console->GetTransform().SetParent(&root->GetTransform());
    _console->SetActive(false);
    overlay = root->AddComponent<OverlayControllerComponent>();
    overlay->Console = &_console->GetTransform();
    Frames(1);
  }
  ~Overlay() override { Input::Reset(); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame(0.02);
  }
  // Seconds of frames of 0.02 s.
  void Hold(float seconds) { Frames(static_cast<int>(seconds / 0.02f + 0.5f)); }
  bool ConsoleShown() const { return _console->ActiveSelf(); }

  std::unique_ptr<GpuDevice> _device;  // outlives the engine
  Engine engine;
  SceneObject* _console = nullptr;
  OverlayControllerComponent* overlay = nullptr;
};

TEST_F(Overlay, HoldingTheCornerForOneAndAHalfSecondsTogglesOnlyInADebugBuild) {
  for (bool debug : {true, false}) {
    SCOPED_TRACE(debug ? "debug build" : "release build");
    _console->SetActive(false);
    overlay->debugBuild = debug;
    Input::Queue({0, {30, 40}, FingerAction::Down});
    Hold(1.5f);
    EXPECT_EQ(ConsoleShown(), debug);
    Input::Queue({0, {30, 40}, FingerAction::Up});
    Frames(1);
  }
}

TEST_F(Overlay, AReleaseBuildTogglesAfterTwoSecondsAndAToggleNeedsANewPress) {
  overlay->debugBuild = false;
  Input::Queue({0, {10, 10}, FingerAction::Down});
  // 1.9 s and then 2.1 s in total lie on either side of the two-second limit.
  Hold(1.9f);
  EXPECT_FALSE(ConsoleShown());
  Hold(0.2f);
  EXPECT_TRUE(ConsoleShown());
  // Three more seconds have room for one further two-second hold but not for two, so a repeated
  // toggle would be seen as a hidden panel.
  Hold(3.0f);  // still held: no second toggle
  EXPECT_TRUE(ConsoleShown());
  EXPECT_FALSE(overlay->Holding());
}

TEST_F(Overlay, APressThatSlidesIntoTheCornerDoesNotStartAHold) {
  overlay->debugBuild = true;
  // The press begins outside the corner, and where it begins decides: three seconds inside it
  // afterwards count for nothing.
  Input::Queue({0, {300, 300}, FingerAction::Down});
  Frames(2);
  Input::Queue({0, {20, 20}, FingerAction::Move});
  Hold(3.0f);
  EXPECT_FALSE(ConsoleShown());
  EXPECT_FALSE(overlay->Holding());
}

TEST_F(Overlay, LeavingTheCornerEndsTheHold) {
  overlay->debugBuild = true;
  Input::Queue({0, {20, 20}, FingerAction::Down});
  Hold(0.6f);
  // Only y changes, which is enough to leave the corner.
  Input::Queue({0, {20, 200}, FingerAction::Move});
  Frames(1);
  Input::Queue({0, {20, 20}, FingerAction::Move});
  // The two stretches add up to 1.2 s, and a debug build toggles within 1.1 s in the paused-clock
  // test. A hold that merely paused outside the corner would therefore show the panel here.
  Hold(0.6f);
  EXPECT_FALSE(ConsoleShown());
  EXPECT_EQ(overlay->HoldTime(), 0.0f);
}

TEST_F(Overlay, UnderAPausedClockTheHoldNeverToggles) {
  overlay->debugBuild = true;
  Time::SetTimeScale(0);
  Input::Queue({0, {20, 20}, FingerAction::Down});
  // The hold is tracked but gains no time at scale 0; once the clock runs again, 1.1 s with the
  // same finger down is enough.
  Hold(3.0f);
  EXPECT_FALSE(ConsoleShown());
  EXPECT_TRUE(overlay->Holding());
  Time::SetTimeScale(1);
  Hold(1.1f);
  EXPECT_TRUE(ConsoleShown());
}

TEST_F(Overlay, TheBackQuoteKeyTogglesAndIsMarkedUsed) {
  // Events keep the order in which they were queued, so index 0 is the back quote and index 1 the
  // letter, which the overlay must leave for others.
  Input::QueueKey({OverlayControllerComponent::BACK_QUOTE_KEY, "`"});
  Input::QueueKey({'a', "a"});
  Frames(1);
  EXPECT_TRUE(ConsoleShown());
  const auto& events = GuiPass::Current()->Events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_TRUE(events[0].used);
  EXPECT_FALSE(events[1].used);
  Input::QueueKey({OverlayControllerComponent::BACK_QUOTE_KEY, "`"});
  Frames(1);
  EXPECT_FALSE(ConsoleShown());
}

TEST_F(Overlay, ToggleSpeedTriplesAndReturnsAndFromAPauseSetsNormalSpeed) {
  overlay->ToggleSpeed();
  EXPECT_FLOAT_EQ(Time::TimeScale(), 3.0f);
  overlay->ToggleSpeed();
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
  // From a pause the switch goes to 1, not to 3.
  Time::SetTimeScale(0);
  overlay->ToggleSpeed();
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(Overlay, AnimClipListGivesTheControllersClipsInOrderAndNothingWithoutOne) {
  SceneObject* o = SceneObject::Create("Animated");
  auto* animator = o->AddComponent<Animator>();
  EXPECT_TRUE(DebugUtils::AnimClipList(*animator).empty());

  auto* controller = Resources::Load<AnimatorController>("Animations/Logo");
  ASSERT_NE(controller, nullptr);
  // An empty clip list would make the comparison below pass without checking anything.
  ASSERT_FALSE(controller->Clips().empty());
  animator->SetController(controller);
  const auto clips = DebugUtils::AnimClipList(*animator);
  ASSERT_EQ(clips.size(), controller->Clips().size());
  for (size_t i = 0; i < clips.size(); ++i) EXPECT_EQ(clips[i], controller->Clips()[i].get());
}

TEST(FrameTime, KeepsTheLastThreeSecondsAndAveragesTheLastHalf) {
  Engine engine;
  FrameTimeCounter* counter = SceneObject::Create("Fps")->AddComponent<FrameTimeCounter>();
  // 4 s of 10 ms frames overfill the window. After 0.5 s of 20 ms frames, the three seconds kept
  // are those 25 samples and about 250 of the older ones.
  for (int i = 0; i < 400; ++i) counter->AddFrame(0.010f);
  for (int i = 0; i < 25; ++i) counter->AddFrame(0.020f);  // the last half second is slower
  float covered = 0;
  for (float ms : counter->Samples()) covered += ms / 1000.0f;
  // The window can only be cut at whole samples, so the sum may be off by one 10 ms frame.
  EXPECT_NEAR(covered, FrameTimeCounter::GRAPH_SECONDS, 0.011f);
  // An average over the whole window would be about 10.9 ms; 20 ms shows that only the last half
  // second counts.
  EXPECT_NEAR(counter->AverageMilliseconds(), 20.0f, 0.01f);
}

}  // namespace
