/*
 * Plays two small JSON animations through a SkeletonAnimation, advances the Engine by fixed frames
 * and reads the result back from the transforms. Walk moves only the leg and Jump only the body,
 * so each track's effect can be seen apart from the other's. The frame steps are 0.125, 0.25 and
 * 0.5 s, which binary floating point holds exactly, so the times add up without drift.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "tests/engine/anim/AnimTestSupport.h"

using namespace engine;

namespace {

// Walk swings the leg 0..40 degrees over 1 s; Jump lifts the body 0..2 over 0.5 s.
constexpr const char* kFox = R"({"animations": [
  {"name": "Walk", "length": 1, "curves": [{"path": "Body/Leg", "property": "localEulerAngles.z", "keys": [[0, 0], [1, 40]]}]},
  {"name": "Jump", "length": 0.5, "curves": [{"path": "Body", "property": "localPosition.y", "keys": [[0, 0], [0.5, 2]]}]}
]})";

class SkeletonTest : public ::testing::Test {
 protected:
  // The names and the nesting must match the curve paths "Body" and "Body/Leg", which start below
  // the object that carries the component.
  SkeletonTest() {
    content.Write("Skeletons/Fox", kFox);
    fox = SceneObject::Create("Fox");
    body = SceneObject::Create("Body");
    leg = SceneObject::Create("Leg");
    body->GetTransform().SetParent(&fox->GetTransform());
    leg->GetTransform().SetParent(&body->GetTransform());
    skeleton = fox->AddComponent<SkeletonAnimation>();
    skeleton->SetData(Resources::Load<SkeletonData>("Skeletons/Fox"));
  }
  void Frames(int n, double dt) {
    for (int i = 0; i < n; ++i) engine.RunFrame(dt);
  }
  // Walk turns 40 degrees per second, so 10 degrees means 0.25 s into the animation.
  float Leg() const { return leg->GetTransform().LocalEulerAngles().z; }
  // Jump rises 4 units per second until it ends at 0.5 s, so a lift of 1 means 0.25 s.
  float Lift() const { return body->GetTransform().LocalPosition().y; }

  Engine engine;
  animtest::TempContent content;
  SceneObject* fox = nullptr;
  SceneObject* body = nullptr;
  SceneObject* leg = nullptr;
  SkeletonAnimation* skeleton = nullptr;
};

TEST_F(SkeletonTest, SetAnimationPlaysOnATrackAndHonoursTheEntrysTimeScale) {
  ASSERT_NE(skeleton->Data(), nullptr);
  EXPECT_EQ(skeleton->CurrentAnimationName(0), "");
  TrackEntry* walk = skeleton->SetAnimation(0, "Walk", true);
  ASSERT_NE(walk, nullptr);
  EXPECT_EQ(walk->AnimationName(), "Walk");
  EXPECT_EQ(skeleton->CurrentAnimationName(0), "Walk");
  EXPECT_EQ(skeleton->GetCurrent(0), walk);
  Frames(1, 0.25);
  EXPECT_FLOAT_EQ(Leg(), 10);
  // Affects only the time still to come: 0.25 s already played plus 0.25 * 2 gives 0.75 s, which
  // is 30 degrees.
  walk->timeScale = 2;
  Frames(1, 0.25);
  EXPECT_FLOAT_EQ(Leg(), 30) << "0.25 s at twice the speed";
  Frames(1, 0.25);
  // Track time is not wrapped: 0.75 + 0.25 * 2 = 1.25. The pose takes the remainder after the 1 s
  // loop, 0.25 s, and so returns to 10 degrees.
  EXPECT_FLOAT_EQ(walk->TrackTime(), 1.25f);
  EXPECT_NEAR(Leg(), 10, 1e-4f) << "a looping animation wraps";
  // True once the first pass has ended, even though the loop goes on.
  EXPECT_TRUE(walk->IsComplete());
}

TEST_F(SkeletonTest, SettingAnotherAnimationSwitchesTheTrackAtOnce) {
  skeleton->SetAnimation(0, "Walk", true);
  // Leaves Walk at 0.5 s, with the leg at 20 degrees.
  Frames(2, 0.25);
  TrackEntry* jump = skeleton->SetAnimation(0, "Jump", false);
  ASSERT_NE(jump, nullptr);
  EXPECT_EQ(skeleton->CurrentAnimationName(0), "Jump");
  EXPECT_FLOAT_EQ(jump->TrackTime(), 0);
  Frames(1, 0.25);
  EXPECT_FLOAT_EQ(Lift(), 1);
  EXPECT_FLOAT_EQ(Leg(), 20) << "what only the old animation keyed keeps its last value";
  // Brings Jump to 1 s, twice its length. The animation time stops at 0.5 s and the body stays at
  // the last key, 2.
  Frames(3, 0.25);
  EXPECT_FLOAT_EQ(Lift(), 2) << "a non-looping animation holds its end";
  EXPECT_FLOAT_EQ(jump->AnimationTime(), 0.5f);
  EXPECT_TRUE(jump->IsComplete());
}

TEST_F(SkeletonTest, TracksPlayTogetherAndTheComponentAndGameTimeScalesApply) {
  skeleton->SetAnimation(0, "Walk", true);
  skeleton->SetAnimation(1, "Jump", true);
  EXPECT_EQ(skeleton->TrackCount(), 2);
  skeleton->SetTimeScale(0.5f);
  // The component's scale halves the step to 0.25 s for both tracks: 10 degrees and a lift of 1.
  Frames(1, 0.5);
  EXPECT_FLOAT_EQ(Leg(), 10);
  EXPECT_FLOAT_EQ(Lift(), 1);
  // With the game's time scale at zero, ten more frames must not move the leg.
  engine.SetTimeScale(0);
  Frames(10, 0.5);
  EXPECT_FLOAT_EQ(Leg(), 10);
  skeleton->ClearTrack(1);
  EXPECT_EQ(skeleton->CurrentAnimationName(1), "");
  EXPECT_EQ(skeleton->CurrentAnimationName(0), "Walk");
}

TEST_F(SkeletonTest, AnUnknownAnimationIsAnErrorAndTheTrackPlaysOn) {
  skeleton->SetAnimation(0, "Walk", true);
  // Created after the valid call, so it holds only the errors of the two refused ones: a name the
  // data lacks and a negative track.
  animtest::LogCatcher log;
  EXPECT_EQ(skeleton->SetAnimation(0, "", true), nullptr);
  EXPECT_EQ(skeleton->SetAnimation(-1, "Walk", true), nullptr);
  EXPECT_EQ(skeleton->CurrentAnimationName(0), "Walk");
  ASSERT_EQ(log.errors.size(), 2u);
  EXPECT_NE(log.errors[0].find("no animation named \"\""), std::string::npos) << log.errors[0];
}

TEST_F(SkeletonTest, AddAnimationQueuesAfterTheCurrentLoop) {
  skeleton->SetAnimation(0, "Walk", true);
  Frames(1, 0.25);
  TrackEntry* next = skeleton->AddAnimation(0, "Jump", false);
  ASSERT_NE(next, nullptr);
  // Walk stands at 0.75 s here, still short of its end; the next frame reaches 1 s and the queued
  // entry takes over.
  Frames(2, 0.25);
  EXPECT_EQ(skeleton->CurrentAnimationName(0), "Walk");
  Frames(1, 0.25);
  EXPECT_EQ(skeleton->CurrentAnimationName(0), "Jump") << "Walk's first loop ended at 1 s";
  // The entry handed out when queueing is the same one that later becomes current, so a caller can
  // keep it to adjust.
  EXPECT_EQ(skeleton->GetCurrent(0), next);
}

TEST_F(SkeletonTest, FieldsStartAnAnimationWhenTheComponentIsCreated) {
  content.Write("Skeletons/FoxObject", R"({"object": {"name": "Fox",
    "components": [{"type": "SkeletonAnimation", "skeletonData": "Skeletons/Fox", "animationName": "Jump",
                    "loop": false, "timeScale": 2}],
    "children": [{"name": "Body"}]}})");
  // No SetAnimation call follows: the component's fields alone must put Jump on track 0.
  SceneObject* made = engine.Clone(*Resources::Load<SceneObject>("Skeletons/FoxObject"), nullptr, false);
  auto* s = made->GetComponent<SkeletonAnimation>();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->CurrentAnimationName(0), "Jump");
  EXPECT_FALSE(s->GetCurrent(0)->Loop());
  // At the time scale of 2 from the fields, 0.125 s becomes 0.25 s of Jump, a lift of 1.
  Frames(1, 0.125);
  // Looks below the clone, because the fixture has a Fox with a Body of its own.
  EXPECT_FLOAT_EQ(made->GetTransform().Find("Body")->LocalPosition().y, 1);
}

}  // namespace
