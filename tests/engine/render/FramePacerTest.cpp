// The frame pacer on a real engine and render system over the null device: a clock in the test
// stands for the steady clock, and each frame comes when the pacer says the next one is due.
#include "engine/render/FramePacer.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <memory>
#include <optional>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/DirtyRegions.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/gpu/DeferredGpuDevice.h"

namespace engine {
namespace {

// Moves its object sideways by real time; `ambient` marks that as background motion.
class Drift : public Component {
 public:
  float speed = 0;
  bool ambient = false;
  bool MovesAmbiently() const override { return ambient; }

 protected:
  void OnUpdate() override {
    Vector3 p = GetTransform().LocalPosition();
    GetTransform().SetLocalPosition({p.x + speed * Time::DeltaTime(), p.y, p.z});
  }
};

// Eases its object from x = 0 to `distance` and back, `period` seconds each way, starting and
// ending each way at rest (as an animation curve with flat keys does); ambient motion.
class Sway : public Component {
 public:
  float distance = 0, period = 1;
  bool MovesAmbiently() const override { return true; }

 protected:
  void OnUpdate() override {
    _time += Time::DeltaTime();
    const float x = distance * (1 - std::cos(std::numbers::pi_v<float> * _time / period)) / 2;
    GetTransform().SetLocalPosition({x, 0, 0});
  }

 private:
  float _time = 0;
};

// Puts its object at x = 1 once, `delay` seconds of game time after its first frame.
class MoveLater : public Component {
 public:
  float delay = 0;

 protected:
  void OnStart() override { StartRoutine(Move()); }
  Routine Move() {
    co_await WaitSeconds(delay);
    GetTransform().SetLocalPosition({1, 0, 0});
  }
};

class FramePacerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    _screenWidth = Screen::Width(), _screenHeight = Screen::Height();
    Screen::SetSize(320, 240);  // 24 pixels a unit
    _real = CreateNullGpuDevice();
    _device = std::make_unique<DeferredGpuDevice>(*_real);
    _engine = std::make_unique<Engine>();
    RenderSystem::Install(*_device);
    InputSystem::Install();
    SceneObject* camera = SceneObject::Create("Camera");
    camera->GetTransform().SetPosition({0, 0, -10});
    camera->AddComponent<Camera>()->SetOrthographicSize(5);
    _texture = std::make_unique<Texture>(4, 4, Color32{200, 100, 50, 255});
    _sprite = Sprite::Create(_texture.get(), {}, {0.5f, 0.5f}, 4);
    SceneObject* cloud = SceneObject::Create("Cloud");
    cloud->AddComponent<SpriteRenderer>()->SetSprite(_sprite.get());
    _drift = cloud->AddComponent<Drift>();
    _pacer = std::make_unique<FramePacer>(*_device);
  }
  void TearDown() override {
    Input::Reset();
    _pacer.reset();
    _engine.reset();
    Screen::SetSize(_screenWidth, _screenHeight);
  }

  // Runs frames as the pacer asks until the clock reaches `until`; returns how many were shown.
  int RunUntil(double until) {
    int shown = 0;
    while (_now < until) {
      const double start = _now;
      _engine->RunFrame(start - _last);
      _last = start;
      if (_pacer->FrameRan(start)) ++shown;
      _now = _pacer->NextFrameAt();
    }
    return shown;
  }
  void Touch(FingerAction action) { Input::Queue({1, {160, 120}, action}); }
  // Runs frames as the pacer asks until `until`, all at the ambient rate; where `object` was (in
  // pixels) in each frame shown, and in `ran` how many frames ran.
  std::vector<float> ShownPixels(double until, int* ran = nullptr, const SceneObject* object = nullptr) {
    if (!object) object = &_drift->Owner();
    std::vector<float> shown;
    while (_now < until) {
      _engine->RunFrame(_now - _last);
      _last = _now;
      if (_pacer->FrameRan(_now)) shown.push_back(object->GetTransform().LocalPosition().x * kPixelsPerUnit);
      EXPECT_EQ(_pacer->CurrentRate(), FramePacer::Rate::Ambient) << "at " << _now << " s";
      if (ran) ++*ran;
      _now = _pacer->NextFrameAt();
    }
    return shown;
  }
  static constexpr float kPixelsPerUnit = 24;

  std::unique_ptr<GpuDevice> _real;
  std::unique_ptr<DeferredGpuDevice> _device;
  std::unique_ptr<Engine> _engine;
  std::unique_ptr<Texture> _texture;
  std::unique_ptr<Sprite> _sprite;
  Drift* _drift = nullptr;
  std::unique_ptr<FramePacer> _pacer;
  double _now = 0, _last = 0;
  int _screenWidth = 0, _screenHeight = 0;
};

TEST_F(FramePacerTest, OnlyAmbientMotionIsShownLessOftenThanATouchedScene) {
  _drift->speed = 1.2f;  // about two pixels an ambient frame, across the view
  _drift->ambient = true;
  _drift->GetTransform().SetLocalPosition({-6, 0, 0});
  RunUntil(5);  // past the idle delay
  const int ambientShown = RunUntil(10);
  EXPECT_EQ(_pacer->CurrentRate(), FramePacer::Rate::Ambient);
  EXPECT_NEAR(_drift->GetTransform().LocalPosition().x, 6.0f, 0.1f) << "the drift follows real time";

  Touch(FingerAction::Down);  // held from here on
  const double touchedAt = _now;
  RunUntil(touchedAt + 1e-9);  // the frame that sees the touch
  EXPECT_EQ(_pacer->CurrentRate(), FramePacer::Rate::Full);
  EXPECT_NEAR(_pacer->NextFrameAt() - touchedAt, 1.0 / 60, 1e-9) << "the next frame comes at full rate";
  const int touchedShown = RunUntil(touchedAt + 5);

  EXPECT_LT(ambientShown, touchedShown / 2);
  EXPECT_GE(ambientShown, 5 * 14);
  EXPECT_GE(touchedShown, 5 * 59);
}

// Frames in fixed steps (tests, tools, the autoplayer) run no pacer to take each frame's drawing.
TEST_F(FramePacerTest, WithoutAPacerTheAmbientQuadsHeldAreOneFramesOnly) {
  _drift->speed = 1.2f;
  _drift->ambient = true;
  for (int frame = 0; frame < 120; ++frame) _engine->RunFrame(1.0 / 60);
  ASSERT_NE(RenderSystem::Current(), nullptr);
  EXPECT_EQ(RenderSystem::Current()->Quads().AmbientQuads().size(), 1u);
}

TEST_F(FramePacerTest, WhatIsNotMarkedAmbientKeepsTheFullRate) {
  _drift->speed = 0.5f;
  RunUntil(5);
  EXPECT_GE(RunUntil(10), 5 * 59);
  EXPECT_EQ(_pacer->CurrentRate(), FramePacer::Rate::Full);
}

TEST_F(FramePacerTest, AStillSceneDrawsNoNewFrame) {
  EXPECT_TRUE(_pacer->FrameRan(0)) << "the first frame is always shown";
  RunUntil(5);
  _real->ResetStats();
  EXPECT_EQ(RunUntil(10), 0);
  EXPECT_EQ(_real->DrawCallCount(), 0u) << "the GPU drew nothing";
  EXPECT_EQ(_pacer->CurrentRate(), FramePacer::Rate::Still);
  EXPECT_GT(_pacer->Interval(), 1.0 / 60) << "the loop does not wake at full rate";

  _drift->speed = 0.5f;  // something starts to move: shown at once, at full rate
  EXPECT_EQ(RunUntil(_now + 1e-9), 1);
  EXPECT_EQ(_pacer->CurrentRate(), FramePacer::Rate::Full);
  EXPECT_GT(_real->DrawCallCount(), 0u);
}

TEST_F(FramePacerTest, AStillSceneWakesForItsNextDueTimerAndNotBefore) {
  FramePacer::Settings settings;
  settings.stillMaxSleep = 60;
  _pacer = std::make_unique<FramePacer>(*_device, settings);
  RunUntil(5);
  ASSERT_EQ(_pacer->CurrentRate(), FramePacer::Rate::Still);
  _drift->Owner().AddComponent<MoveLater>()->delay = 7.5f;
  RunUntil(_now + 1e-9);  // its first frame starts the timer
  const double startedAt = _last;
  int wakes = 0;
  while (_drift->GetTransform().LocalPosition().x == 0) {
    ASSERT_LT(wakes, 200) << "the timer never fired";
    EXPECT_EQ(RunUntil(_now + 1e-9), wakes == 0 ? 1 : 0);
    ++wakes;
  }
  EXPECT_EQ(wakes, 1) << "one wake, when the timer is due";
  EXPECT_NEAR(_last - startedAt, 7.5, 1e-6);

  // Nothing due at all: the loop still looks at the clock after the longest sleep.
  RunUntil(_now + 1);
  ASSERT_EQ(_pacer->CurrentRate(), FramePacer::Rate::Still);
  EXPECT_DOUBLE_EQ(_pacer->Interval(), 60);
}

TEST_F(FramePacerTest, PixelsWrittenIntoATextureShowTheFrameAgain) {
  RunUntil(5);
  ASSERT_EQ(RunUntil(_now + 1e-9), 0);
  _texture->SetPixel(0, 0, Color{1, 0, 0, 1});
  _texture->Apply();
  EXPECT_EQ(RunUntil(_now + 1e-9), 1);
}

struct AmbientStepCase {
  float pixelsPerFrame;            // per ambient interval (1/15 s)
  int shownAtLeast, shownAtMost;   // in 5 s
};
class AmbientStepTest : public FramePacerTest, public ::testing::WithParamInterface<AmbientStepCase> {};

// A steady drift is drawn only once it moved a pixel, and the next frame comes when it will have
// gone not quite two: no frame is run for nothing and no step reaches 2 pixels, unless the drift
// goes that far in an ambient interval, which is then the wait.
TEST_P(AmbientStepTest, ASteadyDriftIsDrawnInStepsOfAPixelOrMoreAndShortOfTwo) {
  const AmbientStepCase c = GetParam();
  _drift->ambient = true;
  _drift->speed = c.pixelsPerFrame * 15 / kPixelsPerUnit;
  _drift->GetTransform().SetLocalPosition({-6.5f, 0, 0});  // in view to the end
  RunUntil(5);
  ASSERT_EQ(_pacer->CurrentRate(), FramePacer::Rate::Ambient);
  int ran = 0;
  std::vector<float> shown = ShownPixels(10, &ran);
  EXPECT_GE(int(shown.size()), c.shownAtLeast);
  EXPECT_LE(int(shown.size()), c.shownAtMost);
  EXPECT_LE(ran, int(shown.size()) * 2 + 1) << "frames run that showed nothing";
  for (size_t i = 1; i < shown.size(); ++i) {
    const float step = shown[i] - shown[i - 1];
    EXPECT_GE(step, 1 - 1e-3f) << "shown " << i << ": drawn before it moved a pixel";
    EXPECT_LT(step, std::max(2.0f, c.pixelsPerFrame + 1e-3f)) << "shown " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Speeds, AmbientStepTest,
                         ::testing::Values(AmbientStepCase{0.8f, 33, 36},   // 12 px/s: 1.75 px each 0.15 s
                                           AmbientStepCase{0.3f, 12, 14},   // 4.5 px/s: each 0.39 s
                                           AmbientStepCase{0.05f, 2, 3},    // 0.75 px/s: woken each second
                                           AmbientStepCase{2.0f, 74, 76}));  // every ambient interval

// Two drifts at different speeds, drawn only where they moved (the window keeps its frame): at
// every ambient interval (no planned waits), drawing the slower along with the faster once it
// went half a pixel shows fewer frames than drawing each when due; with the waits planned by
// their speed fewer still; and no drift ever jumps 2 pixels between where it is shown.
TEST_F(FramePacerTest, DrawingWaitingQuadsAlongShowsFewerFramesAndNoLongerSteps) {
  SceneObject* other = SceneObject::Create("Other");
  other->AddComponent<SpriteRenderer>()->SetSprite(_sprite.get());
  Drift* slower = other->AddComponent<Drift>();
  slower->ambient = _drift->ambient = true;
  // Far apart, so that each is drawn in a rectangle of its own.
  const auto shownFrames = [&](FramePacer::Settings settings) {
    _pacer = std::make_unique<FramePacer>(*_device, settings);
    _drift->GetTransform().SetLocalPosition({-6, -4, 0});
    other->GetTransform().SetLocalPosition({3, 4, 0});
    _drift->speed = 0.7f * 15 / kPixelsPerUnit;  // pixels an ambient interval
    slower->speed = 0.4f * 15 / kPixelsPerUnit;
    RunUntil(_now + 4);  // past the idle delay
    // Where each was last drawn: a drift is drawn where a rectangle drawn covers its middle.
    std::array<const SceneObject*, 2> objects{&_drift->Owner(), other};
    std::array<std::optional<float>, 2> drawnAt;
    int shown = 0;
    const double until = _now + 5;
    while (_now < until) {
      _engine->RunFrame(_now - _last);
      _last = _now;
      if (_pacer->FrameRan(_now)) {
        ++shown;
        for (size_t k = 0; k < objects.size(); ++k) {
          const Vector3 p = objects[k]->GetTransform().LocalPosition() * kPixelsPerUnit;
          const RectInt middle{int(160 + p.x), int(120 + p.y), 1, 1};
          bool drawn = _pacer->ShownRegions().empty();
          for (const RectInt& r : _pacer->ShownRegions()) drawn = drawn || Overlap(r, middle);
          if (!drawn) continue;
          if (drawnAt[k]) {
            EXPECT_LT(p.x - *drawnAt[k], 2) << "drift " << k << " at " << _now << " s";
          }
          drawnAt[k] = p.x;
        }
        _pacer->SetBackBufferKept(true);
      }
      _now = _pacer->NextFrameAt();
    }
    return shown;
  };
  FramePacer::Settings eachWhenDue;
  eachWhenDue.ambientAlign = 1;
  eachWhenDue.ambientReach = 0;
  FramePacer::Settings aligned = eachWhenDue;
  aligned.ambientAlign = 0.5;
  const int whenDue = shownFrames(eachWhenDue), together = shownFrames(aligned), planned = shownFrames({});
  EXPECT_GE(whenDue, 45) << "the faster every other frame, the slower every third";
  EXPECT_LE(together, 39) << "both every other frame";
  EXPECT_LT(planned, together);
  EXPECT_GE(planned, 25) << "the faster 1.75 pixels at a time";
}

// Steady ambient motion sleeps until it will have moved its step: the slower, the longer; a
// timer due sooner and a touch cut the sleep short.
TEST_F(FramePacerTest, SteadyAmbientMotionSleepsLongerTheSlowerItGoesAndATouchEndsTheSleep) {
  _drift->ambient = true;
  _drift->GetTransform().SetLocalPosition({-6.5f, 0, 0});
  _drift->speed = 12 / kPixelsPerUnit;  // pixels a second
  RunUntil(5);
  ASSERT_EQ(_pacer->CurrentRate(), FramePacer::Rate::Ambient);
  const double fast = _pacer->Interval();
  EXPECT_NEAR(fast, 1.75 / 12, 1e-3);
  _drift->speed = 6 / kPixelsPerUnit;
  RunUntil(_now + 2);
  const double slow = _pacer->Interval();
  EXPECT_NEAR(slow, 1.75 / 6, 1e-3);

  SceneObject::Create("Timer")->AddComponent<MoveLater>()->delay = 0.1f;
  RunUntil(_now + 1e-9);  // its first frame starts the timer
  EXPECT_NEAR(_pacer->Interval(), 0.1, 1e-6) << "the timer is not kept waiting";

  Touch(FingerAction::Down);
  const double touchedAt = _now;
  EXPECT_EQ(RunUntil(touchedAt + 1e-9), 1) << "the frame that sees the touch is shown";
  EXPECT_EQ(_pacer->CurrentRate(), FramePacer::Rate::Full);
  EXPECT_NEAR(_pacer->NextFrameAt() - touchedAt, 1.0 / 60, 1e-9);
}

// An eased sway is planned by the speed it gains: far fewer frames are run than at every ambient
// interval, fewer are shown, and no step between two shown places reaches 2 pixels.
TEST_F(FramePacerTest, AnEasedAmbientMotionIsPlannedAheadWithoutLongerSteps) {
  _drift->Owner().SetActive(false);
  SceneObject* swaying = SceneObject::Create("Sway");
  swaying->AddComponent<SpriteRenderer>()->SetSprite(_sprite.get());
  Sway* sway = swaying->AddComponent<Sway>();
  sway->distance = 1;  // 24 pixels
  sway->period = 2;    // 18.8 pixels a second at its fastest, 1.25 an ambient interval
  const auto run = [&](FramePacer::Settings settings, int* ran) {
    _pacer = std::make_unique<FramePacer>(*_device, settings);
    RunUntil(_now + 4);  // past the idle delay, at rest at x = 0
    std::vector<float> shown = ShownPixels(_now + 8, ran, swaying);  // two sways there and back
    for (size_t i = 1; i < shown.size(); ++i)
      EXPECT_LT(std::fabs(shown[i] - shown[i - 1]), 2) << "shown " << i;
    return shown.size();
  };
  FramePacer::Settings everyInterval;
  everyInterval.ambientReach = 0;
  int ranEvery = 0, ranPlanned = 0;
  const size_t every = run(everyInterval, &ranEvery), planned = run({}, &ranPlanned);
  EXPECT_LT(ranPlanned, ranEvery * 0.7) << "run";
  EXPECT_LT(planned, every) << "shown";
  EXPECT_GE(planned, 4 * 24 / 1.75) << "four sways of 24 pixels in steps short of 2";
}

TEST_F(FramePacerTest, WhatWaitsUnderAPixelIsDrawnOnceTheMotionStops) {
  _drift->ambient = true;
  _drift->speed = 0.3f * 15 / kPixelsPerUnit;
  RunUntil(5);
  _drift->speed /= 3;  // the frame planned for a longer step finds it less than a pixel on
  ASSERT_EQ(RunUntil(_now + 1e-9), 0);
  const float waiting = _drift->GetTransform().LocalPosition().x;
  _drift->speed = 0;  // it stops less than a pixel from where it was drawn

  _real->ResetStats();
  EXPECT_EQ(RunUntil(_now + 1e-9), 1) << "drawn where it stopped";
  EXPECT_GT(_real->DrawCallCount(), 0u);
  EXPECT_EQ(_drift->GetTransform().LocalPosition().x, waiting);
  EXPECT_EQ(RunUntil(_now + 1), 0);
  EXPECT_EQ(_pacer->CurrentRate(), FramePacer::Rate::Still);
}

TEST_F(FramePacerTest, AmbientMotionOutsideTheWindowDrawsNothing) {
  _drift->ambient = true;
  _drift->speed = 2;
  _drift->GetTransform().SetLocalPosition({10, 0, 0});  // the view reaches 6.7 units out
  RunUntil(5);
  _real->ResetStats();
  EXPECT_EQ(RunUntil(10), 0);
  EXPECT_EQ(_real->DrawCallCount(), 0u);
  EXPECT_EQ(_pacer->CurrentRate(), FramePacer::Rate::Ambient) << "it still moves and may come back";

  _drift->GetTransform().SetLocalPosition({0, 0, 0});  // back in view
  EXPECT_EQ(RunUntil(_now + 1e-9), 1);
  EXPECT_GT(_real->DrawCallCount(), 0u);
}

}  // namespace
}  // namespace engine
