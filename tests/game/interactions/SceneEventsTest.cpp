#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "game/level/Logic.h"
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
    // 4 to 6 % of the 7.2 units high picture a second: 29 to 43 px a second on 1280x720.
    EXPECT_GE(b->speed, 0.04f * 7.2f - 1e-5f);
    EXPECT_LE(b->speed, 0.06f * 7.2f + 1e-5f);
  }
  Seconds(1);
  const float redY = red->GetTransform().Position().y;
  EXPECT_NEAR(redY, -2 + red->speed * 1.02f, 0.03f);
  Tap(&red->Owner());
  EXPECT_TRUE(red->clicked);
  const float poppedY = red->GetTransform().Position().y;
  const size_t sparkles = engine::Engine::Current().AllObjects(false).size();
  Tap(&red->Owner());  // a second tap before it is gone: nothing more
  EXPECT_EQ(engine::Engine::Current().AllObjects(false).size(), sparkles) << "one pop effect only";
  engine::SceneObject* sparkle = engine::SceneObject::Find("PopSparkle");
  ASSERT_NE(sparkle, nullptr);
  EXPECT_NEAR(sparkle->GetTransform().Position().y, poppedY, 1e-4) << "where the balloon popped";
  Seconds(0.5f);
  EXPECT_EQ(red->GetTransform().Position().y, poppedY) << "a popped balloon stops rising";
  Seconds(0.6f);
  EXPECT_EQ(engine::SceneObject::Find("Red"), nullptr) << "gone a second after the pop";
  EXPECT_GT(blue->GetTransform().Position().y, -2 + blue->speed * 2);
}

TEST_F(SceneEvents, ABalloonRisesAtTheSameScreenSpeedInAZoomedView) {
  BuildAndStart(kBalloons);
  Frames(1);
  auto* blue = Find<Baloon>("Blue");
  const float whole = blue->speed;
  engine::Camera::Main()->SetOrthographicSize(1.2f);  // a close look: three times larger
  Frames(1);
  EXPECT_NEAR(blue->speed, whole / 3, 1e-5f) << "the same pixels a second on the screen";
}

// Test level 95: three balloons of stage 0, each a tap controller, and the animal at stage 1.
class BalloonStage : public SceneEvents {
 protected:
  plumwick::Logic* Load() {
    engine::SceneObject* root = engine::SceneObject::Create("Logic");
    auto* logic = root->AddComponent<plumwick::Logic>();
    std::ifstream in(std::string(PLUMWICK_TEST_CONTENT) + "/scenes/Level95.json");
    std::stringstream text;
    text << in.rdbuf();
    for (engine::SceneObject* o : BuildAndStart(text.str())) o->GetTransform().SetParent(&root->GetTransform(), false);
    Frames(1);
    logic->Init();
    return logic;
  }
  static engine::SceneObject* Star(int n) {
    return &engine::SceneObject::Find("Logic/Level")->GetTransform().Find("Star" + std::to_string(n))->Owner();
  }
};

TEST_F(BalloonStage, EndsWhenEveryBalloonIsPoppedOrHasLeftTheView) {
  plumwick::Logic* logic = Load();
  ASSERT_EQ(logic->CurStageOrder(), 0);
  Tap(&Find<Baloon>("Logic/Level/Red")->Owner());
  Seconds(1.2f);
  EXPECT_TRUE(Star(1)->ActiveSelf()) << "the popped balloon's actions ran";
  EXPECT_EQ(logic->CurStageOrder(), 0) << "the other two still rise";
  // Nobody taps: from about y -2.4 to over the top (3.6) at 0.29 to 0.43 units a second.
  Seconds(30);
  EXPECT_EQ(engine::SceneObject::Find("Logic/Level/Yellow"), nullptr) << "gone over the top";
  EXPECT_EQ(engine::SceneObject::Find("Logic/Level/Blue"), nullptr);
  EXPECT_FALSE(Star(2)->ActiveSelf()) << "a balloon that left earns nothing";
  EXPECT_EQ(logic->CurStageOrder(), 1) << "the stage ended: the animal is next";
}

TEST_F(BalloonStage, ABalloonStillInTheViewHoldsTheStage) {
  plumwick::Logic* logic = Load();
  Seconds(8);  // at most 3.5 units risen: every balloon is still in the view
  for (const char* name : {"Red", "Yellow", "Blue"}) EXPECT_NE(Find<Baloon>(std::string("Logic/Level/") + name), nullptr);
  EXPECT_EQ(logic->CurStageOrder(), 0);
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
  race->Backward();
  heard.clear();
  race->_onBackward = [&] { heard += "B"; race->StopBackward(); };
  race->StopForward();
  EXPECT_EQ(heard, "BSS") << "the nested release stops, then the outer release sees nothing held";
  // Callbacks that are not set are skipped.
  race->_onForward = nullptr;
  race->Forward();
  race->StopForward();
}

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
  EXPECT_THROW(states->SetState(5), std::out_of_range);
}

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

  auto* asleep = Find<InputClickEvent>("Asleep");
  asleep->SetEnabled(false);
  Tap(&asleep->Owner());
  EXPECT_EQ(Find<RecordAction>("Asleep")->runs, 0) << "a disabled event ignores the tap";
  asleep->SetEnabled(true);
  Tap(&asleep->Owner());
  EXPECT_EQ(Find<RecordAction>("Asleep")->runs, 1);
}

}  // namespace
