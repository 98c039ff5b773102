#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/ClipEvents.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiMethods.h"
#include "tests/engine/anim/AnimTestSupport.h"

using namespace engine;

namespace {

// What the clip events of the tests call.
class EventListener : public Component {
 public:
  void Ping() { heard->push_back("Ping"); }
  void Count(int n) { heard->push_back("Count " + std::to_string(n)); }
  // Scales by ten before cutting to an int, so one decimal of the float shows in the text: an
  // argument of 1 is heard as "Hurt 10".
  void Hurt(float amount) { heard->push_back("Hurt " + std::to_string(static_cast<int>(amount * 10))); }
  void Vanish() {
    // Must come before the destruction: heard is a member of this component, which goes with its
    // owner.
    heard->push_back("Vanish");
    DestroyImmediate(&Owner());
  }
  std::vector<std::string>* heard = nullptr;  // the test's, so that it outlives the object
};

}  // namespace

// The quoted method names are what the "method" values in kController refer to. "Nobody" is left
// unregistered, which is what the warning test relies on.
ENGINE_REGISTER_COMPONENT(EventListener, "EventListener")
ENGINE_REGISTER_UI_METHOD(EventListener, "Ping", &EventListener::Ping)
ENGINE_REGISTER_UI_METHOD(EventListener, "Count", &EventListener::Count)
ENGINE_REGISTER_UI_METHOD(EventListener, "Hurt", &EventListener::Hurt)
ENGINE_REGISTER_UI_METHOD(EventListener, "Vanish", &EventListener::Vanish)

namespace {

// Keeps the order of the collected events, so comparing the times checks the sequence as well as
// the selection.
std::vector<float> Passed(const AnimationClip& clip, double from, bool included, double to) {
  std::vector<const ClipEvent*> out;
  CollectClipEvents(clip, from, included, to, out);
  std::vector<float> times;
  for (const ClipEvent* e : out) times.push_back(e->time);
  return times;
}

TEST(ClipEvents, AStepPassesABoundedNumberOfEventsTheLatestOnes) {
  AnimationClip tiny;
  tiny.length = 1e-9f;  // as a clip made in code may be; files refuse such a loop
  tiny.loop = true;
  tiny.events = {{0, "A", {}}};
  EXPECT_EQ(Passed(tiny, 0, true, 0.1).size(), kMaxClipEventsPerStep);

  AnimationClip quick;
  quick.length = 0.01f;
  quick.loop = true;
  quick.events = {{0, "A", {}}, {0.005f, "B", {}}};
  auto times = Passed(quick, 0, false, 100);  // a stall of 100 s: 20000 events
  ASSERT_EQ(times.size(), kMaxClipEventsPerStep);
  EXPECT_EQ(Passed(quick, 99, false, 100).size(), 200u) << "a step under the bound passes every event";
}

TEST(ClipEvents, PlaybackPassesEachEventOncePerPassOfTheClip) {
  AnimationClip loop;
  loop.length = 1;
  loop.loop = true;
  // Events at the very start, the middle and the very end of the clip, so both edges of a pass are
  // covered.
  loop.events = {{0, "A", {}}, {0.5f, "B", {}}, {1, "C", {}}};
  AnimationClip once = loop;
  once.loop = false;
  struct Row {
    const AnimationClip* clip;
    double from;
    bool included;
    double to;
    std::vector<float> times;
  };
  // Times run on without wrapping. From 0.4 to 2.2 the 1 s loop passes 0.5 and 1, then 0 again at
  // 1 s, 0.5 at 1.5 s, and both 1 and the next 0 at 2 s.
  const Row rows[] = {
      {&loop, 0, true, 0.1, {0}},              // the first step after entering passes time 0
      {&loop, 0, false, 0.1, {}},              // later steps start after their last point
      {&loop, 0.1, false, 0.5, {0.5f}},        // an event exactly at the step's end is passed
      {&loop, 0.4, false, 2.2, {0.5f, 1, 0, 0.5f, 1, 0}},  // the end of a pass and the next start
      {&once, 0.4, false, 5, {0.5f, 1}},       // a held clip passes its events once
      {&once, 1.5, false, 3, {}},
      {&loop, 0.6, false, 0.2, {}},            // backwards passes nothing
  };
  for (const Row& r : rows)
    EXPECT_EQ(Passed(*r.clip, r.from, r.included, r.to), r.times) << "from " << r.from << " to " << r.to;
}

// Knock lists its events as 0.5, 0.25, 0.75, so hearing them in time order shows that the order of
// the list does not decide.
constexpr const char* kController = R"({
  "clips": [
    {"name": "Knock", "length": 1, "loop": true, "events": [
      {"time": 0.5, "method": "Hurt", "argument": 1},
      {"time": 0.25, "method": "Count", "argument": 3},
      {"time": 0.75, "method": "Ping"}]},
    {"name": "Stray", "length": 1, "events": [{"time": 0.1, "method": "Nobody"}, {"time": 0.2, "method": "Count", "argument": "three"}]},
    {"name": "Gone", "length": 1, "events": [{"time": 0.1, "method": "Vanish"}, {"time": 0.1, "method": "Ping"}]}
  ],
  "layers": [{"states": [{"name": "Idle"}, {"name": "Knock", "clip": "Knock"}, {"name": "Stray", "clip": "Stray"},
                         {"name": "Gone", "clip": "Gone"}]}]
})";

class ClipEventAnimator : public ::testing::Test {
 protected:
  ClipEventAnimator() {
    content.Write("Anim/Events", kController);
    object = SceneObject::Create("Thing");
    object->AddComponent<EventListener>()->heard = &heard;
    animator = object->AddComponent<Animator>();
    animator->SetController(Resources::Load<AnimatorController>("Anim/Events"));
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame(0.1);
  }
  Engine engine;
  animtest::TempContent content;
  // In place before the constructor body loads the controller, so warnings from loading would be
  // counted too.
  animtest::LogCatcher log;
  SceneObject* object = nullptr;
  std::vector<std::string> heard;
  Animator* animator = nullptr;
};

TEST_F(ClipEventAnimator, EventsCallTheObjectsOperationsInTimeOrderWithTheirArguments) {
  animator->Play("Knock");
  Frames(10);  // one pass: 0.1 .. 1.0
  EXPECT_EQ(heard, (std::vector<std::string>{"Count 3", "Hurt 10", "Ping"}));
  Frames(10);
  EXPECT_EQ(heard.size(), 6u) << "a loop calls them again on every pass";
  EXPECT_TRUE(log.warnings.empty());
}

TEST_F(ClipEventAnimator, AnEventNoComponentTakesWarnsOnceAndOneWithTheWrongArgumentIsNotCalled) {
  animator->Play("Stray");
  Frames(5);
  animator->Play("Stray");
  Frames(5);
  EXPECT_TRUE(heard.empty());
  // Two in all although the state is played twice: one for each faulty event. Nobody lies at 0.1
  // and Count at 0.2, which fixes their order here.
  ASSERT_EQ(log.warnings.size(), 2u);
  EXPECT_NE(log.warnings[0].find("no component takes the clip event \"Nobody\""), std::string::npos) << log.warnings[0];
  EXPECT_NE(log.warnings[1].find("\"Count\" takes a"), std::string::npos) << log.warnings[1];
}

TEST_F(ClipEventAnimator, ACallThatDestroysTheObjectEndsTheFramesEvents) {
  animator->Play("Gone");
  // Covers 0.1, where Vanish and Ping both lie. Afterwards the fixture's object and animator
  // pointers dangle, so the checks use only the list and a lookup by name.
  Frames(2);
  EXPECT_EQ(heard, std::vector<std::string>{"Vanish"}) << "the second event of the same moment is dropped";
  EXPECT_EQ(SceneObject::Find("Thing"), nullptr);
}

}  // namespace
