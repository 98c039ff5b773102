#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/ParticleSystem.h"
#include "game/interactions/Baloon.h"
#include "game/interactions/DamageActionController.h"
#include "game/interactions/InputClickEvent.h"
#include "game/interactions/PlaySkeltaAnimEvent.h"
#include "game/interactions/PlaySoundEvent.h"
#include "game/interactions/PlayStopParticleEvent.h"
#include "game/interactions/RaceUI.h"
#include "game/interactions/StateObject.h"
#include "tests/game/interactions/MiniGameFixture.h"

using namespace plumwick;

namespace {

// Each row pairs a text with the request it must give. The rows that do not fit the plain form of
// a word, a space and a digit pin down the fallback: no match keeps the whole text and loops.
TEST(PlaySkeltaAnimEvent, TheTextNamesTheAnimationAndWhetherItLoops) {
  struct Case {
    const char* text;
    const char* name;
    bool loop;
  };
  const Case cases[] = {
      {"Walk 1", "Walk", true},
      {"Jump 0", "Jump", false},
      {"Idle", "Idle", true},     // no match: the whole text, looping
      {"Run2 1", "", true},       // the first match starts at the space: an empty name
      {"Sit 7", "Sit", false},    // any digit but 1 plays once
      {"Wave 12", "Wave", true},  // only the first digit counts
      {"", "", true},
  };
  for (const Case& c : cases) {
    PlaySkeltaAnimEvent::Request r = PlaySkeltaAnimEvent::Parse(c.text);
    EXPECT_EQ(r.name, c.name) << '"' << c.text << '"';
    EXPECT_EQ(r.loop, c.loop) << '"' << c.text << '"';
  }
}

class SceneEvents : public MiniGameFixture {};

// Only Red is tapped, so Blue does without a collider and a pop effect.
constexpr const char* kBalloons = R"({"objects": [
  {"name": "Red", "transform": {"localPosition": [0, -2, 0]},
   "components": [{"type": "Baloon", "animPlay": "Pop",
                   "destroyParticle": {"template": "MiniGames/PopSparkle"}},
                  {"type": "CircleCollider2D", "radius": 0.4, "isTrigger": true}]},
  {"name": "Blue", "transform": {"localPosition": [2, -2, 0]},
   "components": [{"type": "Baloon", "animPlay": "Pop"}]}
]})";

TEST_F(SceneEvents, ABalloonPopsOnceAndOneNeverTappedKeepsRising) {
  BuildAndStart(kBalloons);
  Frames(1);
  auto* red = Find<Baloon>("Red");
  auto* blue = Find<Baloon>("Blue");
  for (Baloon* b : {red, blue}) {
    EXPECT_GE(b->speed, Baloon::kMinSpeed);
    EXPECT_LE(b->speed, Baloon::kMaxSpeed);
  }
  // With the frame before it this makes 51 frames of 0.02 s, hence the 1.02 in the expected
  // height.
  Seconds(1);
  const float redY = red->GetTransform().Position().y;
  EXPECT_NEAR(redY, -2 + red->speed * 1.02f, 0.03f);
  // Tap hands the messages straight to the object, so it does not matter that the balloon rises a
  // little between the reading of its position and the press.
  Tap(&red->Owner());
  EXPECT_TRUE(red->clicked);
  const float poppedY = red->GetTransform().Position().y;
  // Counted after the first pop, so the number already includes its effect; a second effect would
  // raise it.
  const size_t sparkles = engine::Engine::Current().AllObjects(false).size();
  Tap(&red->Owner());  // a second tap before it is gone: nothing more
  EXPECT_EQ(engine::Engine::Current().AllObjects(false).size(), sparkles) << "one pop effect only";
  engine::SceneObject* sparkle = engine::SceneObject::Find("PopSparkle");
  ASSERT_NE(sparkle, nullptr);
  EXPECT_NEAR(sparkle->GetTransform().Position().y, poppedY, 1e-4) << "where the balloon popped";
  Seconds(0.5f);
  EXPECT_EQ(red->GetTransform().Position().y, poppedY) << "a popped balloon stops rising";
  // About 0.6 s have passed since the pop, counting the frames of both taps, and this wait brings
  // it to 1.2 s. Red is gone by then, so it is looked up by name and the old pointer is not used
  // again.
  Seconds(0.6f);
  EXPECT_EQ(engine::SceneObject::Find("Red"), nullptr) << "gone a second after the pop";
  // Blue has been rising for about 2.24 s by now, which leaves a margin over the two seconds asked
  // for.
  EXPECT_GT(blue->GetTransform().Position().y, -2 + blue->speed * 2);
}

TEST(RaceUI, ReleasingOneControlResumesTheOtherAndReleasingTheLastStops) {
  engine::Engine engine;
  auto* race = engine::SceneObject::Create("Race")->AddComponent<RaceUI>();
  std::string heard;
  race->_onForward = [&] { heard += "F"; };
  race->_onBackward = [&] { heard += "B"; };
  race->_onStop = [&] { heard += "S"; };
  struct Step {
    void (RaceUI::*op)();
    const char* heardAfter;
  };
  // The log grows from step to step, so each row holds everything heard so far and a missing or
  // extra callback shows at the step that caused it. The last four rows mirror the first four,
  // with backward pressed first.
  const Step steps[] = {
      {&RaceUI::Forward, "F"},
      {&RaceUI::Backward, "FB"},
      {&RaceUI::StopForward, "FBB"},   // both held: backward resumes, no stop
      {&RaceUI::StopBackward, "FBBS"}, // the last one: stop
      {&RaceUI::Backward, "FBBSB"},
      {&RaceUI::Forward, "FBBSBF"},
      {&RaceUI::StopBackward, "FBBSBFF"},
      {&RaceUI::StopForward, "FBBSBFFS"},
  };
  for (const Step& s : steps) {
    (race->*s.op)();
    EXPECT_EQ(heard, s.heardAfter);
  }
  // A backward callback that releases the backward control itself: the stop follows.
  race->Forward();
  // Both controls are held before the callback is replaced; otherwise this call would run the new
  // callback and release backward too early.
  race->Backward();
  heard.clear();
  race->_onBackward = [&] { heard += "B"; race->StopBackward(); };
  // Forward is released while backward is held, so the backward callback runs and logs B. Its
  // nested StopBackward finds nothing held and logs the first S. Back in the outer call the held
  // controls are looked at again, not remembered from before the callback, which gives the second
  // S.
  race->StopForward();
  EXPECT_EQ(heard, "BSS") << "the nested release stops, then the outer release sees nothing held";
  // Callbacks that are not set are skipped.
  race->_onForward = nullptr;
  // There is no expectation here: the test passes if the unset callback is not called. The stop
  // callback is still set and runs on the release.
  race->Forward();
  race->StopForward();
}

// SetState takes the callback registered at that moment. Replacing state 1 therefore leaves the
// third frame with the old callback, a = 3, and only the second SetState(1) brings in the new one,
// b = 10. State 2 is never set, so its callback adds nothing to b.
TEST(StateObject, TheCurrentStatesCallbackRunsEveryFrame) {
  engine::Engine engine;
  auto* states = engine::SceneObject::Create("States")->AddComponent<StateObject>();
  int a = 0, b = 0;
  states->AddState(1, [&] { ++a; });
  states->AddState(2, [&] { ++b; });
  engine.RunFrame(0.02);
  EXPECT_EQ(a + b, 0) << "no state set yet";
  states->SetState(1);
  engine.RunFrame(0.02);
  engine.RunFrame(0.02);
  states->AddState(1, [&] { b += 10; });  // replaced, but the current state keeps its callback
  engine.RunFrame(0.02);
  EXPECT_EQ(a, 3);
  states->SetState(1);
  engine.RunFrame(0.02);
  EXPECT_EQ(b, 10);
  // A state must be added before it can be set; an unknown number throws.
  EXPECT_THROW(states->SetState(5), std::out_of_range);
}

// The null in the middle of the list must be skipped without ending the loop, which is why B, the
// entry after it, is checked after both Play and Stop. Neither system plays on creation, so
// emission can only come from Play.
TEST_F(SceneEvents, SoundAndParticleEventsDriveTheirTargets) {
  BuildAndStart(R"({"objects": [
    {"name": "Bell", "components": [{"type": "AudioSource"}, {"type": "PlaySoundEvent", "audioToPlay": "Sounds/pop"}]},
    {"name": "Sparks", "components": [
       {"type": "PlayStopParticleEvent", "_systems": [{"object": "Sparks/A"}, null, {"object": "Sparks/B"}]}],
     "children": [{"name": "A", "components": [{"type": "ParticleSystem", "playOnCreate": false}]},
                  {"name": "B", "components": [{"type": "ParticleSystem", "playOnCreate": false}]}]},
    {"name": "Mute", "components": [{"type": "PlaySoundEvent", "audioToPlay": "Sounds/pop"}]}
  ]})");
  Frames(1);
  Find<PlaySoundEvent>("Bell")->PlaySound();
  EXPECT_TRUE(Find<engine::AudioSource>("Bell")->IsPlaying());
  Find<PlaySoundEvent>("Mute")->PlaySound();  // no source on its object: nothing, no fault
  auto* sparks = Find<PlayStopParticleEvent>("Sparks");
  sparks->Play();
  EXPECT_TRUE(Find<engine::ParticleSystem>("Sparks/A")->IsEmitting());
  EXPECT_TRUE(Find<engine::ParticleSystem>("Sparks/B")->IsEmitting());
  sparks->Stop();
  EXPECT_FALSE(Find<engine::ParticleSystem>("Sparks/B")->IsEmitting());
}

// Snowball starts with 3 and loses 1 a tap: 2, 1, then 0, where it fires. Its event has two
// targets, so each tap also reaches Puff, whether or not the controller fires.
TEST_F(SceneEvents, TapsOnAClickEventHandTheirDamageToTheControllerUntilItFires) {
  BuildAndStart(R"({"objects": [
    {"name": "Snowball", "transform": {"localPosition": [1, 1, 0]},
     "components": [{"type": "DamageActionController", "_stageOrder": -1, "_damage": 3},
                    {"type": "RecordAction"},
                    {"type": "CircleCollider2D", "radius": 0.5, "isTrigger": true},
                    {"type": "InputClickEvent", "onClick": [
                       {"object": "Snowball", "component": "DamageActionController", "method": "OnDamage", "argument": 1},
                       {"object": "Puff", "component": "PlayStopParticleEvent", "method": "Play"}]}]},
    {"name": "Puff", "components": [{"type": "ParticleSystem", "playOnCreate": false},
                                    {"type": "PlayStopParticleEvent", "_systems": [{"object": "Puff"}]}]},
    {"name": "Asleep", "transform": {"localPosition": [-2, 1, 0]},
     "components": [{"type": "DamageActionController", "_stageOrder": -1, "_damage": 1},
                    {"type": "RecordAction"},
                    {"type": "InputClickEvent", "onClick": [
                       {"object": "Asleep", "component": "DamageActionController", "method": "OnDamage", "argument": 5}]}]}
  ]})");
  Frames(1);
  auto* snowball = Find<plumwick::DamageActionController>("Snowball");
  auto* runs = Find<RecordAction>("Snowball");
  Tap(&snowball->Owner());
  EXPECT_TRUE(Find<engine::ParticleSystem>("Puff")->IsEmitting()) << "every tap answers";
  Tap(&snowball->Owner());
  EXPECT_EQ(runs->runs, 0) << "two of three";
  EXPECT_FLOAT_EQ(snowball->Damage(), 1);
  Tap(&snowball->Owner());
  EXPECT_EQ(runs->runs, 1) << "the third tap makes it fire";

  // One hit of 5 is more than the 1 this controller can take, so any tap that got through would
  // fire it. That makes zero runs proof that the disabled event passed nothing on, and the
  // overshoot still counts as a single run.
  auto* asleep = Find<InputClickEvent>("Asleep");
  asleep->SetEnabled(false);
  Tap(&asleep->Owner());
  EXPECT_EQ(Find<RecordAction>("Asleep")->runs, 0) << "a disabled event ignores the tap";
  asleep->SetEnabled(true);
  Tap(&asleep->Owner());
  EXPECT_EQ(Find<RecordAction>("Asleep")->runs, 1);
}

}  // namespace
