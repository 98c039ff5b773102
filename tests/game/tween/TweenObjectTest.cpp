/*
 * Drives the tween component on real scene objects through engine frames and checks where the
 * objects end up. Fields are set right after the component is added and take effect when the first
 * frame builds the path around the object's position at that time. From then on frames advance the
 * path unless it is paused. The last tests hand over segments from code and load the fields from
 * scene JSON.
 */
#include "game/tween/TweenObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneReader.h"
#include "game/tween/TweenHelper.h"

using engine::SceneObject;
using engine::Vector3;
using plumwick::TweenObject;

namespace {

class TweenObjects : public ::testing::Test {
 protected:
  engine::Engine engine;

  // Places the object, adds the component and then configures it. No frame runs in between, so the
  // path is built from the final position and field values.
  TweenObject* Make(Vector3 at, const std::function<void(TweenObject&)>& configure) {
    SceneObject* o = SceneObject::Create("Tweened");
    o->GetTransform().SetPosition(at);
    auto* tween = o->AddComponent<TweenObject>();
    configure(*tween);
    return tween;
  }
  static Vector3 At(const TweenObject* t) { return t->GetTransform().Position(); }
  // With the default step four frames make one second, which is how the frame counts below turn
  // into path times.
  void Frames(int count, double dt = 0.25) {
    for (int i = 0; i < count; ++i) engine.RunFrame(dt);
  }
};

void ExpectNear(Vector3 a, Vector3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(TweenObjects, NothingMovesWithoutAPath) {
  TweenObject* t = Make({1, 2, 0}, [](TweenObject& t) {
    // tweenEnable is left at its default, so no path is built. IsTweenActive is still true, so it
    // does not tell whether a path exists.
    t.tweenType = TweenObject::ETweenType::Circle;
    t.playOnStart = true;
  });
  Frames(8);
  EXPECT_EQ(At(t), (Vector3{1, 2, 0}));
  EXPECT_TRUE(t->IsTweenActive());
}

TEST_F(TweenObjects, CircleGoesAroundTheObjectFromItsLeft) {
  TweenObject* t = Make({5, 5, 0}, [](TweenObject& t) {
    t.tweenEnable = true;
    t.tweenType = TweenObject::ETweenType::Circle;
    t.tweenPathTime = 4;
  });
  engine.RunFrame(0.25);  // before its first frame: built, jumps to the left point, then advanced
  // A quarter second of a 4 second circle is a phase of pi / 8. The radii are left at their
  // defaults, which work out as 1.
  ExpectNear(At(t), {5 - std::cos(std::numbers::pi_v<float> / 8), 5 + std::sin(std::numbers::pi_v<float> / 8), 0});
  // One second in all, a quarter turn, so the object is at the top; the next eight frames bring it
  // to three quarters, the bottom.
  Frames(3);
  ExpectNear(At(t), {5, 6, 0});
  Frames(8);
  ExpectNear(At(t), {5, 4, 0});
  Frames(4);
  ExpectNear(At(t), {4, 5, 0});
}

TEST_F(TweenObjects, PausedUntilPlayedThenRunsFromItsStartState) {
  TweenObject* t = Make({0, 0, 0}, [](TweenObject& t) {
    t.tweenEnable = true;
    t.playOnStart = false;
    t.tweenType = TweenObject::ETweenType::Line;
    t.loop = false;
    t.tweenPathTime = 2;
    // The object's own place is the first point, so a single entry is enough for a line.
    t.tweenPathData = {{{2, 0, 0}, TweenObject::EEasing::Linear}};
  });
  Frames(4);
  EXPECT_EQ(At(t), (Vector3{0, 0, 0}));
  EXPECT_NE(t->tweener.tweensData.Find(&t->Owner()), nullptr) << "built, but not advanced";
  TweenObject::PlayTween(&t->Owner(), false);
  // Half a second at 2 units in 2 seconds is 0.5. The second spent paused before does not count.
  Frames(2);
  ExpectNear(At(t), {0.5f, 0, 0});
  t->PauseTween(false);
  Frames(2);
  ExpectNear(At(t), {0.5f, 0, 0});
  t->PlayTween(false);
  // 2.5 seconds, more than the 1.5 that are left, so the path has surely ended.
  Frames(10);
  ExpectNear(At(t), {2, 0, 0});  // a path without loop stops at its last point
}

TEST_F(TweenObjects, LoopingLineClosesBackToItsFirstPoint) {
  TweenObject* t = Make({1, 1, 0}, [](TweenObject& t) {
    t.tweenEnable = true;
    t.tweenType = TweenObject::ETweenType::Line;
    // The way out and the closing piece are both 1 long, so they take 2 seconds each.
    t.tweenPathTime = 4;
    t.tweenPathData = {{{1, 0, 0}, TweenObject::EEasing::SineIn}};
  });
  // About 1.293: one second is half of the first piece.
  const float eased = 1 + (1 - std::cos(std::numbers::pi_v<float> / 4));  // half-way through a sine ease-in
  Frames(4);
  ExpectNear(At(t), {eased, 1, 0});  // offsets from where it stood
  Frames(4);
  ExpectNear(At(t), {2, 1, 0});
  Frames(4);
  ExpectNear(At(t), {1.5f, 1, 0});  // the closing piece is linear
  Frames(4);
  ExpectNear(At(t), {1, 1, 0});
  // One frame goes to the restart and the other four carry the new cycle one second in.
  Frames(5);  // the restart writes nothing, then the next cycle begins
  ExpectNear(At(t), {eased, 1, 0});
}

TEST_F(TweenObjects, WorldSpaceSplineStartsAtTheObject) {
  TweenObject* t = Make({3, 0, 0}, [](TweenObject& t) {
    t.tweenEnable = true;
    t.localSpace = false;
    t.tweenPathTime = 2;
    t.tweenPathData = {{{4, 0, 0}, TweenObject::EEasing::Linear}};
  });
  // A step of zero builds the path without moving along it.
  engine.RunFrame(0);
  ExpectNear(At(t), {3, 0, 0});
  auto points = t->tweener.getPoints(&t->Owner());
  ASSERT_TRUE(points.has_value());
  // Ten samples for the way out and ten for the way back, so index 10 is the second point. It
  // reads (4, 0), the world position as given, not an offset from x = 3.
  EXPECT_EQ(points->size(), 20u);
  EXPECT_EQ(points->at(10), (engine::Vector2{4, 0}));
}

TEST_F(TweenObjects, ShakesStartOutOfStep) {
  // A fixed seed makes the random start times the same in every run.
  engine::Random::InitState(11);
  auto shaker = [](TweenObject& t) {
    t.tweenEnable = true;
    t.tweenType = TweenObject::ETweenType::Shake;
    t.tweenPathTime = 1;
    t.shakeRadius = 0.5f;
  };
  TweenObject* a = Make({0, 0, 0}, shaker);
  TweenObject* b = Make({0, 3, 0}, shaker);
  // No time passes in this frame, so a difference in curTime comes from the way the tweens were
  // started.
  engine.RunFrame(0);
  EXPECT_NE(a->tweener.tweensData.Find(&a->Owner())->curTime, b->tweener.tweensData.Find(&b->Owner())->curTime);
  EXPECT_NE(At(a).x, At(b).x);
  // 20 steps of 0.07 make 1.4 seconds, which runs past the path time of 1 second.
  for (int i = 0; i < 20; ++i) {
    engine.RunFrame(0.07);
    EXPECT_LE(std::fabs(At(a).x), 0.5f + 1e-5f);  // within the shake radius of where it stood
    EXPECT_EQ(At(b).y, 3.0f);
  }
}

TEST_F(TweenObjects, CodeCanHandItASegmentListAndMoveItsPath) {
  // The stored path point is there for the offset check at the end; tweenEnable stays at its
  // default, so the movement comes from the list handed over next.
  TweenObject* t = Make({0, 0, 0}, [](TweenObject& t) { t.tweenPathData = {{{1, 2, 3}, {}}}; });
  engine.RunFrame(0);
  t->AddTween(plumwick::TweenHelper::createEasingLine(2, {engine::Vector2{0, 0}, engine::Vector2{2, 2}}, true), false,
              0);
  // An eased line finishes in half of its given time, so one second is enough to arrive.
  Frames(4);
  ExpectNear(At(t), {2, 2, 0});
  // The offset is added to the stored points on all three axes.
  t->OffsetTweenPath({1, 1, 1});
  EXPECT_EQ(t->tweenPathData[0].pos, (Vector3{2, 3, 4}));
}

TEST_F(TweenObjects, SceneFilesConfigureItsFields) {
  // The enums are given as numbers, and the second point leaves its easing out to show the
  // default, Linear.
  auto doc = nlohmann::json::parse(R"({"objects": [{"name": "Cloud", "components": [{"type": "TweenObject",
      "tweenEnable": true, "loop": false, "playOnStart": false, "localSpace": false, "tweenType": 1,
      "tweenPathData": [{"pos": [1, 2, 0], "easing": 2}, {"pos": [3, 4]}],
      "tweenPathTime": 3.5, "tweenProgress": 0.25, "tweenRadiusH": 2, "tweenRadiusV": 0.5, "shakeRadius": 0.3}]}]})");
  auto roots = engine::SceneReader::BuildScene(doc, "inline", engine.Scenes().GetActiveScene());
  ASSERT_EQ(roots.size(), 1u);
  // The object is awakened before its fields are read, as in a normal scene load.
  engine.Awaken(roots[0]);
  auto* t = roots[0]->GetComponent<TweenObject>();
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(t->tweenEnable);
  EXPECT_FALSE(t->loop);
  EXPECT_FALSE(t->playOnStart);
  EXPECT_FALSE(t->localSpace);
  EXPECT_EQ(t->tweenType, TweenObject::ETweenType::Line);
  ASSERT_EQ(t->tweenPathData.size(), 2u);
  EXPECT_EQ(t->tweenPathData[0].pos, (Vector3{1, 2, 0}));
  EXPECT_EQ(t->tweenPathData[0].easing, TweenObject::EEasing::SineOut);
  EXPECT_EQ(t->tweenPathData[1].easing, TweenObject::EEasing::Linear);
  EXPECT_EQ(t->tweenPathTime, 3.5f);
  EXPECT_EQ(t->tweenProgress, 0.25f);
  EXPECT_EQ(t->tweenRadiusH, 2.0f);
  EXPECT_EQ(t->tweenRadiusV, 0.5f);
  EXPECT_EQ(t->shakeRadius, 0.3f);
}

}  // namespace
