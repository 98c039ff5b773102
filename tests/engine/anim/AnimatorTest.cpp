/*
 * Checks how an animator plays a controller: states, transitions, parameters, layers, and the
 * moment it next needs a frame. The fixture writes one controller file, builds a small object tree
 * and attaches an animator. Tests then steer it through Play and the parameter setters. Play acts
 * at once and writes the start pose, whereas parameters are only stored, and the transitions they
 * allow are taken when an engine frame updates the animator. Results are read back from the
 * animator's state info and from the objects its clips write to.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "tests/engine/anim/AnimTestSupport.h"

using namespace engine;

namespace {

// Clips: Move (1 s, x linear 0..10, y steps to 5 at 0.5), Spin (2 s, looping, x 0..4), Blink
// (1 s, on the child Eye/Lid: off at 0.5, scale y 1..3).
constexpr const char* kController = R"({
  "clips": [
    {"name": "Move", "length": 1, "curves": [
      {"property": "localPosition.x", "keys": [[0, 0], [1, 10]]},
      {"property": "localPosition.y", "interpolation": "constant", "keys": [[0, 0], [0.5, 5]]}]},
    {"name": "Spin", "length": 2, "loop": true, "curves": [
      {"property": "localPosition.x", "keys": [[0, 0], [2, 4]]}]},
    {"name": "Blink", "length": 1, "curves": [
      {"path": "Eye/Lid", "property": "active", "keys": [[0, true], [0.5, false]]},
      {"path": "Eye/Lid", "property": "localScale.y", "keys": [[0, 1], [1, 3]]}]}
  ],
  "parameters": [
    {"name": "Open", "type": "bool"},
    {"name": "Hit", "type": "trigger"},
    {"name": "Speed", "type": "float", "default": 0.25},
    {"name": "Count", "type": "int"}
  ],
  "layers": [{
    "name": "Base",
    "defaultState": "Idle",
    "states": [
      {"name": "Idle"},
      {"name": "Move", "clip": "Move"},
      {"name": "Opened", "clip": "Move"},
      {"name": "Spin", "clip": "Spin"},
      {"name": "Blink", "clip": "Blink"},
      {"name": "Hit", "clip": "Move", "speed": 2}
    ],
    "transitions": [
      {"from": "*", "to": "Hit", "conditions": [{"parameter": "Hit"}]},
      {"from": "Idle", "to": "Opened", "conditions": [{"parameter": "Open", "mode": "true"}]},
      {"from": "Opened", "to": "Idle", "conditions": [{"parameter": "Open", "mode": "false"}]},
      {"from": "Hit", "to": "Idle", "exitTime": 1},
      {"from": "Idle", "to": "Spin", "conditions": [{"parameter": "Count", "mode": "equals", "value": 3}]},
      {"from": "Idle", "to": "Blink", "conditions": [{"parameter": "Speed", "mode": "greater", "value": 0.5}]}
    ]
  }]
})";

// The order in the constructor matters: the file is written before it is loaded, and Thing/Eye/Lid
// is complete before the controller is set, so that the path "Eye/Lid" can be resolved from the
// animated object.
class AnimatorTest : public ::testing::Test {
 protected:
  AnimatorTest() {
    content.Write("Anim/Test", kController);
    controller = Resources::Load<AnimatorController>("Anim/Test");
    object = SceneObject::Create("Thing");
    lid = SceneObject::Create("Lid");
    SceneObject* eye = SceneObject::Create("Eye");
    eye->GetTransform().SetParent(&object->GetTransform());
    lid->GetTransform().SetParent(&eye->GetTransform());
    animator = object->AddComponent<Animator>();
    animator->SetController(controller);
  }
  // Runs whole engine frames, so time scale, the active flag and the animator's own update all
  // take part as they would in a game.
  void Frames(int n, double dt) {
    for (int i = 0; i < n; ++i) engine.RunFrame(dt);
  }
  Vector3 Position() const { return object->GetTransform().LocalPosition(); }
  // Counts in clip lengths and is not wrapped or clamped: 1.5 means half a length past the end, or
  // half-way through the second loop.
  float Normalized() const { return animator->GetCurrentAnimatorStateInfo(0).normalizedTime; }
  std::string State() const { return animator->GetCurrentAnimatorStateInfo(0).name; }

  Engine engine;
  animtest::TempContent content;
  AnimatorController* controller = nullptr;
  SceneObject* object = nullptr;
  SceneObject* lid = nullptr;
  Animator* animator = nullptr;
};

TEST_F(AnimatorTest, StartsInTheDefaultStateWithTheParametersAtTheirDefaults) {
  ASSERT_NE(controller, nullptr);
  // Idle stays put by itself only because no default satisfies a condition leaving it: Open is
  // false, Count is 0 rather than 3, and Speed at 0.25 is not above 0.5. Other tests rely on this
  // resting state.
  EXPECT_EQ(State(), "Idle");
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).nameHash, Animator::StringToHash("Idle"));
  EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 0.25f);
  EXPECT_FALSE(animator->GetBool("Open"));
  EXPECT_EQ(animator->LayerCount(), 1);
  EXPECT_EQ(animator->GetLayerName(0), "Base");
}

TEST_F(AnimatorTest, AClipMovesTheObjectAlongItsKeysAndANonLoopingStateHoldsItsLastKey) {
  animator->Play("Move");
  EXPECT_EQ(Position(), (Vector3{0, 0, 0})) << "Play writes the start pose at once";
  struct Row {
    int frames;     // of 0.25 s, cumulative
    float x, y, normalized;
  };
  // Frames of 0.25 s add up exactly in binary, so the second row meets the step's key at 0.5 with
  // no rounding that could leave y at 0.
  const Row rows[] = {
      {1, 2.5f, 0, 0.25f},   // y steps: still the first key
      {2, 5, 5, 0.5f},       // the step lands exactly on its key
      {3, 7.5f, 5, 0.75f},
      {4, 10, 5, 1},
      {6, 10, 5, 1.5f},      // past the end: the pose holds, normalized time keeps growing
  };
  int done = 0;
  for (const Row& r : rows) {
    // Rows hold cumulative counts, so only the difference to the previous row is run: 1, 1, 1, 1
    // and then 2 frames.
    Frames(r.frames - done, 0.25);
    done = r.frames;
    EXPECT_NEAR(Position().x, r.x, 1e-4f) << "after " << r.frames * 0.25 << " s";
    EXPECT_FLOAT_EQ(Position().y, r.y) << "after " << r.frames * 0.25 << " s";
    EXPECT_NEAR(Normalized(), r.normalized, 1e-6f) << "after " << r.frames * 0.25 << " s";
  }
  AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(info.IsName("Move"));
  EXPECT_FALSE(info.loop);
  EXPECT_FLOAT_EQ(info.length, 1);
}

TEST_F(AnimatorTest, ALoopingStatePassesOneAfterOneLoopAndItsPoseWraps) {
  animator->Play("Spin");
  int frames = 0;
  // The limit of 1000 frames ends the loop even if the normalized time never reaches 1.
  while (Normalized() < 1 && frames < 1000) {
    engine.RunFrame(0.02);
    ++frames;
  }
  // 0.02 has no exact binary form, so this also demands that rounding in the summed time does not
  // cost a 101st frame.
  EXPECT_EQ(frames, 100) << "2 s of 0.02 s frames reach exactly one loop";
  EXPECT_FLOAT_EQ(Normalized(), 1);
  EXPECT_NEAR(Position().x, 0, 1e-4f) << "the pose wrapped to the clip's start";
  // Another 0.5 s is a quarter of the 2 s clip: normalized time goes from 1 to 1.25, while the
  // pose reads the clip at 0.5 s, where x is 1.
  Frames(25, 0.02);
  EXPECT_NEAR(Normalized(), 1.25f, 1e-5f);
  EXPECT_NEAR(Position().x, 1, 1e-4f);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).loop);
}

TEST_F(AnimatorTest, PlayStartsAStateByNameFromANormalizedTime) {
  animator->Play("Move", 0, 0.5f);
  EXPECT_EQ(State(), "Move");
  EXPECT_FLOAT_EQ(Normalized(), 0.5f);
  EXPECT_FLOAT_EQ(Position().x, 5);
  Frames(1, 0.25);
  EXPECT_FLOAT_EQ(Position().x, 7.5f);

  // Playing the state that is already current restarts it, unlike a transition whose condition
  // merely goes on holding.
  animator->Play("Move");  // again, from the start
  EXPECT_FLOAT_EQ(Normalized(), 0);
  EXPECT_FLOAT_EQ(Position().x, 0);
}

TEST_F(AnimatorTest, PlayingAnUnknownStateOrLayerWarnsAndChangesNothing) {
  animator->Play("Move", 0, 0.5f);
  // The catcher starts after the valid Play, so the two warnings counted below belong to the two
  // bad calls.
  animtest::LogCatcher log;
  animator->Play("Missing");
  // The state exists but the layer does not. The call is dropped and does not fall back to layer
  // 0.
  animator->Play("Move", 3);
  EXPECT_EQ(State(), "Move");
  EXPECT_FLOAT_EQ(Normalized(), 0.5f);
  ASSERT_EQ(log.warnings.size(), 2u);
  EXPECT_NE(log.warnings[0].find("no state \"Missing\""), std::string::npos) << log.warnings[0];
  EXPECT_NE(log.warnings[1].find("no layer 3"), std::string::npos) << log.warnings[1];
}

TEST_F(AnimatorTest, ABoolParameterTakesItsTransitionInTheNextFrame) {
  animator->SetBool("Open", true);
  EXPECT_EQ(State(), "Idle") << "transitions are taken by the animator's own update";
  Frames(1, 0.02);
  EXPECT_EQ(State(), "Opened");
  // The frame that takes the transition does not also advance the new state, otherwise this would
  // read 0.02.
  EXPECT_FLOAT_EQ(Normalized(), 0) << "the new state starts at its beginning";
  Frames(10, 0.02);
  EXPECT_EQ(State(), "Opened") << "the condition holding still does not restart the state";
  animator->SetBool("Open", false);
  Frames(1, 0.02);
  EXPECT_EQ(State(), "Idle");
}

TEST_F(AnimatorTest, ATriggerFiresOnceAndIsConsumedByItsTransition) {
  animator->SetTrigger("Hit");
  EXPECT_TRUE(animator->IsTriggerSet("Hit"));
  Frames(1, 0.1);
  EXPECT_EQ(State(), "Hit");
  EXPECT_FALSE(animator->IsTriggerSet("Hit")) << "consumed by the transition it fired";
  // Hit was entered at 0 in the frame before. Four frames of 0.1 s at speed 2 bring it to 0.8, and
  // the fifth reaches 1 and leaves for Idle in that same frame.
  Frames(4, 0.1);
  EXPECT_EQ(State(), "Hit") << "the any-state transition does not restart the state it leads to";
  Frames(1, 0.1);
  EXPECT_EQ(State(), "Idle") << "Hit plays at speed 2: its exit time is reached after 0.5 s";
  Frames(10, 0.1);
  EXPECT_EQ(State(), "Idle") << "fired once";

  // A trigger that no transition can take yet waits, set, for one that can.
  animator->SetTrigger("Hit");
  Frames(1, 0.1);
  // Set while Hit is already playing: the any-state transition may not lead into its own state, so
  // nothing consumes the trigger.
  animator->SetTrigger("Hit");
  Frames(1, 0.1);
  EXPECT_TRUE(animator->IsTriggerSet("Hit"));
  // Without the reset, the waiting trigger would fire as soon as Hit had ended and the animator
  // was back in Idle.
  animator->ResetTrigger("Hit");
  Frames(10, 0.1);
  EXPECT_EQ(State(), "Idle");
}

TEST_F(AnimatorTest, NumberConditionsCompareWithTheirValues) {
  animator->SetInteger("Count", 2);
  Frames(1, 0.02);
  EXPECT_EQ(State(), "Idle");
  animator->SetInteger("Count", 3);
  Frames(1, 0.02);
  EXPECT_EQ(State(), "Spin");

  animator->Play("Idle");
  // Count has to leave 3 first, or the next frame would take the transition from Idle to Spin
  // again.
  animator->SetInteger("Count", 0);
  animator->SetFloat("Speed", 0.5f);
  Frames(1, 0.02);
  EXPECT_EQ(State(), "Idle") << "greater means greater";
  animator->SetFloat("Speed", 0.51f);
  Frames(1, 0.02);
  EXPECT_EQ(State(), "Blink");
}

TEST_F(AnimatorTest, ParametersOfAnotherTypeOrUnknownNamesWarnAndChangeNothing) {
  animtest::LogCatcher log;
  animator->SetFloat("Open", 1);   // the way a float setter meets a bool parameter
  // An int parameter does not accept a float even when the value is whole. Nothing is converted,
  // and Count stays 0.
  animator->SetFloat("Count", 3);  // and an int parameter
  animator->SetBool("Nothing", true);
  EXPECT_FALSE(animator->GetBool("Open"));
  EXPECT_EQ(animator->GetInteger("Count"), 0);
  EXPECT_FALSE(animator->HasParameter("Nothing"));
  // Three warnings for three setter calls: asking HasParameter about an unknown name is not worth
  // a warning.
  ASSERT_EQ(log.warnings.size(), 3u);
  EXPECT_NE(log.warnings[0].find("\"Open\" is a bool, not a float"), std::string::npos) << log.warnings[0];
  EXPECT_NE(log.warnings[2].find("no parameter \"Nothing\""), std::string::npos) << log.warnings[2];
}

TEST_F(AnimatorTest, ATimeScaleOfZeroFreezesTheAnimator) {
  animator->Play("Move");
  Frames(2, 0.1);
  EXPECT_FLOAT_EQ(Position().x, 2);
  engine.SetTimeScale(0);
  // Play still works while time stands still. Its start pose at 0.2 puts x at 2, the same place
  // Move had reached, so x reads 2 before and after.
  animator->Play("Opened", 0, 0.2f);  // Open is false: Opened -> Idle would fire
  Frames(20, 0.1);
  EXPECT_FLOAT_EQ(Position().x, 2);
  EXPECT_FLOAT_EQ(Normalized(), 0.2f);
  EXPECT_EQ(State(), "Opened") << "no transition is taken while time stands still";
  engine.SetTimeScale(1);
  Frames(1, 0.1);
  EXPECT_EQ(State(), "Idle");
}

TEST_F(AnimatorTest, TheSpeedsOfTheStateAndTheAnimatorMultiply) {
  animator->SetSpeed(0.5f);
  animator->Play("Hit");  // speed 2
  Frames(1, 0.25);
  // State speed 2 times animator speed 0.5 is 1, so 0.25 s of game time moves the clip by exactly
  // 0.25 s.
  EXPECT_FLOAT_EQ(Normalized(), 0.25f);
  EXPECT_FLOAT_EQ(Position().x, 2.5f);
}

TEST_F(AnimatorTest, ACurveOnAChildPathDrivesThatChild) {
  animator->Play("Blink");
  EXPECT_TRUE(lid->ActiveSelf());
  Frames(1, 0.25);
  EXPECT_FLOAT_EQ(lid->GetTransform().LocalScale().y, 1.5f);
  EXPECT_FLOAT_EQ(Position().x, 0) << "the animated object itself is not keyed by Blink";
  Frames(1, 0.25);
  EXPECT_FALSE(lid->ActiveSelf());

  // A flag is written when its key changes, so other code may set it meanwhile.
  lid->SetActive(true);
  Frames(1, 0.25);
  EXPECT_TRUE(lid->ActiveSelf());
  // Starting again writes the whole start pose, including the flag, and puts the scale back from
  // its grown value to 1.
  animator->Play("Blink");
  EXPECT_TRUE(lid->ActiveSelf());
  EXPECT_FLOAT_EQ(lid->GetTransform().LocalScale().y, 1);
}

TEST_F(AnimatorTest, AHeldPoseLeavesObjectsToOtherCode) {
  animator->Play("Move");
  Frames(5, 0.25);  // finished, holding x = 10
  // The clip has ended and its last pose is already written. Later frames must not write it again,
  // or x would jump back to 10.
  object->GetTransform().SetLocalPosition({3, 3, 0});
  Frames(3, 0.25);
  EXPECT_EQ(Position(), (Vector3{3, 3, 0}));
}

TEST_F(AnimatorTest, AMissingChildIsSkippedWithOneWarning) {
  SceneObject* bare = SceneObject::Create("Bare");
  Animator* other = bare->AddComponent<Animator>();
  other->SetController(controller);
  animtest::LogCatcher log;
  other->Play("Blink");
  // The second Play resolves the same missing path again, yet must not repeat the warnings.
  other->Play("Blink");
  Frames(3, 0.25);
  EXPECT_EQ(other->GetCurrentAnimatorStateInfo(0).name, "Blink");
  ASSERT_EQ(log.warnings.size(), 2u) << "one for each curve, once";
  EXPECT_NE(log.warnings[0].find("Eye/Lid active"), std::string::npos) << log.warnings[0];
}

TEST_F(AnimatorTest, TheStateSurvivesDisablingAndReenabling) {
  animator->Play("Move");
  Frames(2, 0.25);
  object->SetActive(false);
  // This second passes while the object is inactive and does not count: the state resumes at 0.5,
  // and one more frame brings x to 7.5.
  Frames(4, 0.25);
  object->SetActive(true);
  EXPECT_EQ(State(), "Move");
  EXPECT_FLOAT_EQ(Normalized(), 0.5f);
  Frames(1, 0.25);
  EXPECT_FLOAT_EQ(Position().x, 7.5f);
}

TEST_F(AnimatorTest, ListsTheControllersClipsInFileOrder) {
  auto clips = animator->Clips();
  ASSERT_EQ(clips.size(), 3u);
  EXPECT_EQ(clips[0]->name, "Move");
  EXPECT_EQ(clips[1]->name, "Spin");
  EXPECT_FLOAT_EQ(clips[1]->length, 2);
  EXPECT_TRUE(clips[1]->loop);
  EXPECT_EQ(clips[2]->name, "Blink");

  // An animator without a controller can still be queried. It answers with no clips, an empty
  // state name and no layers.
  Animator* none = SceneObject::Create("None")->AddComponent<Animator>();
  EXPECT_TRUE(none->Clips().empty());
  EXPECT_EQ(none->GetCurrentAnimatorStateInfo(0).name, "");
  EXPECT_EQ(none->LayerCount(), 0);
}

// Two layers with a state of the same name, to tell "every layer" from "one layer".
constexpr const char* kLayered = R"({
  "clips": [
    {"name": "Slide", "length": 1, "curves": [{"property": "localPosition.x", "keys": [[0, 0], [1, 1]]}]},
    {"name": "Grow", "length": 1, "curves": [{"property": "localScale.x", "keys": [[0, 1], [1, 2]]}]},
    {"name": "Cover", "length": 1, "curves": [{"property": "localPosition.x", "keys": [[0, 7], [1, 7]]}]}
  ],
  "layers": [
    {"name": "Base", "states": [{"name": "Rest"}, {"name": "Show", "clip": "Slide"}]},
    {"name": "Top", "states": [{"name": "Rest"}, {"name": "Show", "clip": "Grow"}, {"name": "Cover", "clip": "Cover"}]}
  ]
})";

TEST_F(AnimatorTest, PlayWithoutALayerPlaysOnEveryLayerThatHasTheState) {
  // Neither layer names a default state, so each begins in the first one it lists, Rest.
  content.Write("Anim/Layered", kLayered);
  animator->SetController(Resources::Load<AnimatorController>("Anim/Layered"));
  ASSERT_EQ(animator->LayerCount(), 2);
  EXPECT_EQ(animator->GetLayerIndex("Top"), 1);

  animator->Play("Show", 1);
  EXPECT_TRUE(animator->IsInState("Rest", 0));
  EXPECT_TRUE(animator->IsInState("Show", 1));
  // Without a layer, the call also restarts Show on layer 1, where it was already current. Both
  // layers then run together from 0.
  animator->Play("Show");
  EXPECT_TRUE(animator->IsInState("Show", 0));
  Frames(2, 0.25);
  EXPECT_FLOAT_EQ(Position().x, 0.5f);
  EXPECT_FLOAT_EQ(object->GetTransform().LocalScale().x, 1.5f);

  // Only the upper layer changes. The lower one goes on with Show and would put x at 0.75, but
  // layers write in order, so the 7 is what remains.
  animator->Play("Cover", 1);
  Frames(1, 0.25);
  EXPECT_FLOAT_EQ(Position().x, 7) << "a later layer writes over an earlier one";
}

// What a still screen sleeps until: the animator is due at its clip's next key, at a loop's end, at
// once when a transition waits for the next frame, and never once a clip has ended for good.
TEST_F(AnimatorTest, IsDueAtTheNextKeyTheLoopsEndOrAWaitingTransition) {
  animator->Play("Move");
  // At 0.25 s the nearest key of either curve is y's step at 0.5. The linear movement of x in
  // between does not make the animator due earlier.
  Frames(1, 0.25);
  EXPECT_NEAR(animator->NextDueIn(), 0.25, 1e-6) << "y steps at 0.5";
  Frames(1, 0.5);
  EXPECT_NEAR(animator->NextDueIn(), 0.25, 1e-6) << "x's last key at 1";
  Frames(1, 0.5);
  EXPECT_EQ(animator->NextDueIn(), std::numeric_limits<double>::infinity()) << "past its end, nothing follows";

  animator->Play("Spin");
  // One long frame of 2.5 s wraps past the end to 0.5 s in the 2 s clip, which leaves 1.5 s until
  // the loop ends.
  Frames(1, 2.5);
  EXPECT_NEAR(animator->NextDueIn(), 1.5, 1e-6) << "half a second into its second loop";
  animator->SetTrigger("Hit");
  // The answer already reflects the trigger although no frame has run since it was set, so a
  // sleeping screen is woken at once.
  EXPECT_EQ(animator->NextDueIn(), 0) << "the transition is taken in the next frame";
}

}  // namespace
