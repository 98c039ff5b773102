#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonData.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "tests/engine/anim/AnimTestSupport.h"

using namespace engine;

namespace {

// The engine is declared first, so it exists before the temporary root is put in place and is
// destroyed only after the root has been taken away again.
class AnimationFiles : public ::testing::Test {
 protected:
  void Frames(int n, double dt) {
    for (int i = 0; i < n; ++i) engine.RunFrame(dt);
  }
  Engine engine;
  animtest::TempContent content;
};

// A faulty controller, where the fault lies, and what the error says.
struct Fault {
  // The path must equal the error's JSON path exactly, while the message need only occur somewhere
  // in the error text.
  std::string json;
  const char* path;
  const char* message;
};

// A bare member without outer braces, to be appended to a "clips" or "parameters" member. It
// supplies the required layer, so the fault under test is the only one in the file.
constexpr const char* kLayer = R"("layers": [{"states": [{"name": "A"}]}])";

TEST_F(AnimationFiles, AFaultyControllerIsAnErrorNamingTheFileAndTheJsonPath) {
  const std::string layer = kLayer;
  const Fault faults[] = {
      {R"({"clips": []})", "layers", "missing"},
      {R"({"layers": []})", "layers", "at least one layer"},
      {R"({"layers": [{"states": [{"name": "A", "speeed": 1}]}]})", "layers/0/states/0/speeed", "unknown field"},
      {R"({"layers": [{"states": [{"name": "A", "clip": "Nope"}]}]})", "layers/0/states/0/clip", "no clip \"Nope\""},
      {R"({"layers": [{"defaultState": "B", "states": [{"name": "A"}]}]})", "layers/0/defaultState", "no state \"B\""},
      {R"({"layers": [{"states": [{"name": "A"}, {"name": "A"}]}]})", "layers/0/states/1/name", "a second state"},
      {R"({"clips": [{"name": "C", "curves": [{"property": "colour.a", "keys": [[0, 1]]}]}],)" + layer + "}",
       "clips/0/curves/0/property", "no animatable property \"colour.a\""},
      {R"({"clips": [{"name": "C", "curves": [{"property": "localScale.x", "keys": [[0, 1], [0.5, 2], [0.25, 1]]}]}],)" + layer + "}",
       "clips/0/curves/0/keys/2", "time order"},
      {R"({"clips": [{"name": "C", "length": 1, "curves": [{"property": "localScale.x", "keys": [[0, 1], [1.5, 2]]}]}],)" + layer + "}",
       "clips/0/curves/0/keys/1", "past the clip's length of 1 s"},
      {R"({"clips": [{"name": "C", "length": 0}],)" + layer + "}", "clips/0/length", "above 0"},
      {R"({"clips": [{"name": "C", "length": 1e-9, "loop": true, "events": [{"time": 0, "method": "Ping"}]}],)" + layer + "}",
       "clips/0/length", "a looping clip lasts at least 0.005 s"},
      {R"({"clips": [{"name": "C", "length": 1, "events": [{"time": 1.5, "method": "Ping"}]}],)" + layer + "}",
       "clips/0/events/0/time", "within the clip's length of 1 s"},
      {R"({"clips": [{"name": "C", "events": [{"time": 0, "method": "Ping", "argument": [1]}]}],)" + layer + "}",
       "clips/0/events/0/argument", "a bool, a number or a text"},
      {R"({"clips": [{"name": "C", "curves": [{"property": "localScale.x", "keys": [[0, "big"]]}]}],)" + layer + "}",
       "clips/0/curves/0/keys/0/1", "expected a number"},
      {R"({"clips": [{"name": "C", "curves": [{"property": "localScale.x", "interpolation": "bouncy", "keys": [[0, 1]]}]}],)" + layer + "}",
       "clips/0/curves/0/interpolation", "\"linear\", \"constant\" or \"smooth\""},
      {R"({"parameters": [{"name": "P", "type": "colour"}],)" + layer + "}", "parameters/0/type", "\"bool\", \"float\""},
      {R"({"layers": [{"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]}]})",
       "layers/0/transitions/0", "needs conditions, an exit time or both"},
      {R"({"layers": [{"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "Q"}]}]}]})",
       "layers/0/transitions/0/conditions/0/parameter", "no parameter \"Q\""},
      {R"({"parameters": [{"name": "F", "type": "float"}], "layers": [{"states": [{"name": "A"}], "transitions": [
          {"from": "A", "to": "A", "conditions": [{"parameter": "F", "mode": "true"}]}]}]})",
       "layers/0/transitions/0/conditions/0/mode", "expected \"greater\" or \"less\""},
      {R"({"parameters": [{"name": "I", "type": "int"}], "layers": [{"states": [{"name": "A"}], "transitions": [
          {"from": "A", "to": "A", "conditions": [{"parameter": "I", "mode": "equals"}]}]}]})",
       "layers/0/transitions/0/conditions/0/value", "missing"},
  };
  int n = 0;
  for (const Fault& f : faults) {
    std::string path = "Bad/Controller" + std::to_string(n++);
    content.Write(path, f.json);
    try {
      Resources::Load<AnimatorController>(path);
      ADD_FAILURE() << path << " loaded, expected a fault at " << f.path;
    } catch (const SceneFileError& e) {
      EXPECT_NE(e.File().find(path + ".json"), std::string::npos) << e.what();
      EXPECT_EQ(e.Path(), f.path) << e.what();
      EXPECT_NE(std::string(e.what()).find(f.message), std::string::npos) << e.what();
    }
  }
}

TEST_F(AnimationFiles, MalformedJsonIsAnErrorNamingTheFileAndAMissingFileIsNoController) {
  content.Write("Bad/Broken", R"({"layers": [)");
  try {
    Resources::Load<AnimatorController>("Bad/Broken");
    ADD_FAILURE() << "a broken file loaded";
  } catch (const SceneFileError& e) {
    EXPECT_NE(e.File().find("Bad/Broken.json"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("malformed JSON"), std::string::npos) << e.what();
  }
  // A missing file gives null and throws nothing, so callers have to handle two outcomes: the
  // exception for a bad file and null for an absent one.
  EXPECT_EQ(Resources::Load<AnimatorController>("Bad/NoSuchFile"), nullptr);
}

TEST_F(AnimationFiles, KeysMayBeWrittenInFullAndClipLengthsDefaultToTheLastKey) {
  // Full and Pose give no length and take it from their keys: Full ends at its last key, 2 s. Pose
  // has its only key at 0, which would leave no duration at all, so it gets one frame of 1/60 s.
  content.Write("Anim/Forms", R"({
    "clips": [
      {"name": "Full", "curves": [{"property": "localPosition.x",
        "keys": [{"t": 0, "v": 1, "interpolation": "constant"}, {"t": 0.5, "v": 2}, {"t": 2, "v": 5}]}]},
      {"name": "Pose", "curves": [{"property": "localScale.y", "keys": [[0, 3]]}]},
      {"name": "Flags", "length": 1, "curves": [{"property": "active", "interpolation": "linear", "keys": [[0, 1], [0.5, 0]]}]}
    ],
    "layers": [{"states": [{"name": "A", "clip": "Full"}]}]})");
  auto* c = Resources::Load<AnimatorController>("Anim/Forms");
  ASSERT_NE(c, nullptr);
  EXPECT_FLOAT_EQ(c->FindClip("Full")->length, 2);
  EXPECT_FLOAT_EQ(c->FindClip("Pose")->length, 1.0f / 60) << "a pose clip lasts one frame";
  const AnimationCurve& full = c->FindClip("Full")->curves[0].curve;
  // The first key's own "constant" holds 1 until 0.5. The next key has no interpolation of its own
  // and is linear: 1.25 lies half-way between 0.5 and 2, so the value is half-way between 2 and 5.
  EXPECT_FLOAT_EQ(full.Evaluate(0.4f), 1);
  EXPECT_FLOAT_EQ(full.Evaluate(1.25f), 3.5f);
  const AnimationCurve& flags = c->FindClip("Flags")->curves[0].curve;
  // The file asks for "linear", which would give 0.5 here. The property being a flag overrides
  // that.
  EXPECT_FLOAT_EQ(flags.Evaluate(0.25f), 1) << "a flag always steps";
  // The layer in the file has no name, so this is the default one.
  EXPECT_EQ(c->Layers()[0].name, "Base Layer");
  EXPECT_EQ(Resources::Load<AnimatorController>("Anim/Forms"), c) << "loaded once";
}

// A property registered by another module, the way the renderer adds colours and sprites.
struct Tint : Component {
  float alpha = 1;
  std::string sprite;
};
}  // namespace
// The registrations stand at global scope, which is why the unnamed namespace closes before them
// and reopens after. Each ties a property name usable in animation files to a setter that receives
// the evaluated value.
ENGINE_REGISTER_ANIMATED_FLOAT(Tint, "test.alpha", [](Tint& t, float a) { t.alpha = a; })
ENGINE_REGISTER_ANIMATED_TEXT(Tint, "test.sprite", [](Tint& t, const std::string& s) { t.sprite = s; })
namespace {

TEST_F(AnimationFiles, AModuleAddsPropertyKindsByName) {
  content.Write("Anim/Tinted", R"({
    "clips": [{"name": "Fade", "length": 1, "curves": [
      {"path": "Face", "property": "test.alpha", "keys": [[0, 1], [1, 0]]},
      {"path": "Face", "property": "test.sprite", "keys": [[0, "Art/Open"], [0.5, "Art/Shut"]]}]}],
    "layers": [{"states": [{"name": "Fade", "clip": "Fade"}]}]})");
  SceneObject* root = SceneObject::Create("Root");
  SceneObject* face = SceneObject::Create("Face");
  // The curves address "Face" relative to the animator's object, so the child and its Tint are put
  // in place before the controller is set and writes its start pose.
  face->GetTransform().SetParent(&root->GetTransform());
  Tint* tint = face->AddComponent<Tint>();
  Animator* animator = root->AddComponent<Animator>();
  animator->SetController(Resources::Load<AnimatorController>("Anim/Tinted"));
  // No frame has run yet: setting the controller alone enters the default state and writes its
  // first keys.
  EXPECT_EQ(tint->sprite, "Art/Open");
  // Three frames make 0.75 s: alpha has fallen from 1 to 0.25, and the sprite has passed its key
  // at 0.5.
  Frames(3, 0.25);
  EXPECT_FLOAT_EQ(tint->alpha, 0.25f);
  EXPECT_EQ(tint->sprite, "Art/Shut");
  const AnimationBinding* binding = AnimationBindings::Find("test.sprite");
  ASSERT_NE(binding, nullptr);
  EXPECT_EQ(binding->kind, AnimatedValueKind::Text);
}

TEST_F(AnimationFiles, ATemplateNamesItsControllerByResourcePathAndEachCloneStartsAfresh) {
  content.Write("Anim/Screen", R"({"object": {"name": "Screen",
    "components": [{"type": "Animator", "controller": "Animations/Preloader", "speed": 1}],
    "children": [{"name": "Curtain"}]}})");
  SceneObject* screenTemplate = Resources::Load<SceneObject>("Anim/Screen");
  ASSERT_NE(screenTemplate, nullptr);
  // The template itself is never played. Every screen is a clone of it, with an animator that
  // keeps its own state and time.
  SceneObject* screen = engine.Clone(*screenTemplate, nullptr, false);
  Animator* animator = screen->GetComponent<Animator>();
  ASSERT_NE(animator, nullptr);
  Transform* curtain = screen->GetTransform().Find("Curtain");
  EXPECT_TRUE(animator->IsInState("Transition"));
  EXPECT_FLOAT_EQ(curtain->LocalPosition().y, 10) << "the default state's start pose, written on creation";

  // The preloader screen plays its show state, waits its transition time, then hides.
  animator->Play("Transition");
  // 50 frames of 0.02 s make one second, enough for the show state to reach its end and hold the
  // curtain in place.
  Frames(50, 0.02);
  EXPECT_GE(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1);
  EXPECT_NEAR(curtain->LocalPosition().y, 0, 1e-5f);
  EXPECT_NEAR(curtain->LocalScale().x, 1, 1e-5f);
  animator->Play("HideTransition");
  Frames(50, 0.02);
  EXPECT_TRUE(animator->IsInState("HideTransition"));
  EXPECT_NEAR(curtain->LocalPosition().y, -10, 1e-4f);

  // The first clone now sits in HideTransition. The second must still begin in the default state
  // at time 0, so no playback state may leak through the template or the shared controller.
  SceneObject* second = engine.Clone(*screenTemplate, nullptr, false);
  EXPECT_TRUE(second->GetComponent<Animator>()->IsInState("Transition"));
  EXPECT_FLOAT_EQ(second->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).normalizedTime, 0);
}

TEST_F(AnimationFiles, TheLogoPopsInThenPulsesForever) {
  SceneObject* logo = SceneObject::Create("Logo");
  Animator* animator = logo->AddComponent<Animator>();
  animator->SetController(Resources::Load<AnimatorController>("Animations/Logo"));
  ASSERT_NE(animator->Controller(), nullptr);
  EXPECT_TRUE(animator->IsInState("Intro"));
  EXPECT_FLOAT_EQ(logo->GetTransform().LocalScale().x, 0);
  // 31 frames make 0.62 s, by which time Intro has handed over to Pulse without any parameter
  // being set.
  Frames(31, 0.02);
  EXPECT_TRUE(animator->IsInState("Pulse"));
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).loop);
  // Both start outside the range the scale can plausibly take, so the first sample replaces them.
  // The 200 frames cover 4 s of the looping state.
  float smallest = 10, largest = 0;
  for (int i = 0; i < 200; ++i) {
    engine.RunFrame(0.02);
    float s = logo->GetTransform().LocalScale().x;
    smallest = std::min(smallest, s);
    largest = std::max(largest, s);
  }
  EXPECT_TRUE(animator->IsInState("Pulse"));
  EXPECT_GT(largest, 1.02f);
  EXPECT_LT(smallest, 1.0f);
  EXPECT_LT(largest, 1.1f) << "a gentle pulse";
}

TEST_F(AnimationFiles, SkeletonDataFaultsNameTheFileAndPathToo) {
  // A controller's clip accepts "loop", but an animation in skeleton data does not, so the field
  // is reported as unknown at its exact path.
  content.Write("Bad/Skeleton", R"({"animations": [{"name": "Walk", "loop": true}]})");
  try {
    Resources::Load<SkeletonData>("Bad/Skeleton");
    ADD_FAILURE() << "loaded";
  } catch (const SceneFileError& e) {
    EXPECT_EQ(e.Path(), "animations/0/loop") << e.what();
    EXPECT_NE(std::string(e.what()).find("unknown field"), std::string::npos) << e.what();
  }
}

}  // namespace
