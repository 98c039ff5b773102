/*
 * Checks when the engine calls a component's hooks, and how destroying, messaging and finding
 * objects behave. The tests build small trees by hand in a fresh engine, step it with RunFrame and
 * mostly compare what Recorder components wrote to the shared journal. That journal outlives a
 * test, so the fixture clears it, and some tests clear it again midway to look at one step alone.
 */
#include <gtest/gtest.h>

#include "CoreTestComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/SceneObject.h"

using namespace engine;
using coretest::Journal;
using coretest::Recorder;

namespace {

class Lifecycle : public ::testing::Test {
 protected:
  void SetUp() override { Journal().clear(); }
  Engine engine;
};

using Lines = std::vector<std::string>;

TEST_F(Lifecycle, HooksRunAtTheirMoments) {
  SceneObject* o = SceneObject::Create("A");
  o->AddComponent<Recorder>();
  EXPECT_EQ(Journal(), (Lines{"r:create", "r:enable"})) << "creation and enabling happen inside AddComponent";
  engine.RunFrame(0.02);
  EXPECT_EQ(Journal(), (Lines{"r:create", "r:enable", "r:start", "r:update"}));
  Journal().clear();
  // The disable hook runs inside this call, without waiting for a frame.
  o->SetActive(false);
  EXPECT_EQ(Journal(), (Lines{"r:disable"}));
  engine.RunFrame(0.02);
  EXPECT_EQ(Journal(), (Lines{"r:disable"})) << "no update while inactive";
  o->SetActive(true);
  engine.RunFrame(0.02);
  EXPECT_EQ(Journal(), (Lines{"r:disable", "r:enable", "r:update"})) << "start runs once only";
}

// Has no per-frame hooks of its own.
class Idle : public Component {};

// Plain gains a component with an update and C is activated again, both after frames in which
// neither had anything to run. The next frame must find both, so a list of objects to update kept
// from earlier frames would have to be renewed.
TEST_F(Lifecycle, UpdatesReachObjectsThatGainedAComponentOrWereActivatedSinceTheFrameBefore) {
  SceneObject* plain = SceneObject::Create("Plain");
  plain->AddComponent<Idle>();
  SceneObject* parent = SceneObject::Create("P");
  SceneObject* child = SceneObject::Create("C");
  child->GetTransform().SetParent(&parent->GetTransform());
  child->AddComponent<Recorder>()->tag = "child";
  // C's recorder was created and enabled when it was added but is now disabled before any frame,
  // so its start is still to come.
  parent->SetActive(false);
  engine.RunFrame(0.02);
  engine.RunFrame(0.02);  // by now the idle component is known to do nothing each frame
  Journal().clear();
  plain->AddComponent<Recorder>()->tag = "plain";
  parent->SetActive(true);
  // Both starts come before the first update, and in each round Plain, made earlier, comes before
  // C.
  engine.RunFrame(0.02);
  // (A component's tag is set after AddComponent has created and enabled it.)
  EXPECT_EQ(Journal(), (Lines{"r:create", "r:enable", "child:enable", "plain:start", "child:start", "plain:update",
                              "child:update"}));
}

TEST_F(Lifecycle, InactiveParentDefersCreationUntilActivated) {
  SceneObject* parent = SceneObject::Create("P");
  parent->SetActive(false);
  SceneObject* child = SceneObject::Create("C");
  // The parent is already inactive, so C is inactive in the hierarchy although its own flag was
  // never cleared. Its recorder therefore gets neither create nor enable until the parent is
  // activated.
  child->GetTransform().SetParent(&parent->GetTransform());
  child->AddComponent<Recorder>();
  EXPECT_TRUE(Journal().empty());
  EXPECT_FALSE(child->ActiveInHierarchy());
  parent->SetActive(true);
  EXPECT_EQ(Journal(), (Lines{"r:create", "r:enable"}));
}

TEST_F(Lifecycle, DestroyWaitsForTheEndOfTheFrameAndImmediateDoesNot) {
  SceneObject* a = SceneObject::Create("A");
  a->AddComponent<Recorder>()->tag = "a";
  Ref<SceneObject> handle = a;
  // Only requests the destruction; the next RunFrame carries it out.
  Destroy(a);
  EXPECT_TRUE(handle) << "still usable until the frame ends";
  engine.RunFrame(0.02);
  EXPECT_FALSE(handle);
  EXPECT_EQ(Journal().back(), "a:destroy");

  SceneObject* b = SceneObject::Create("B");
  Recorder* r = b->AddComponent<Recorder>();
  r->tag = "b";
  // After the destroy the raw pointer dangles, while a Ref can be asked whether its target is
  // gone.
  Ref<Recorder> component = r;
  Journal().clear();
  DestroyImmediate(b);
  EXPECT_EQ(Journal(), (Lines{"b:disable", "b:destroy"}));
  EXPECT_FALSE(component);
  // Going through a stale Ref throws instead of touching freed memory.
  EXPECT_THROW(component->tag = "x", NullRefError);
}

// The first frame uses up 0.05 s of the 0.1 s delay, ten frames at scale zero add nothing, and the
// last frame supplies the other 0.05 s.
TEST_F(Lifecycle, DelayedDestroyCountsScaledGameTime) {
  SceneObject* o = SceneObject::Create("A");
  Ref<SceneObject> handle = o;
  Destroy(o, 0.1f);
  engine.RunFrame(0.05);
  engine.SetTimeScale(0);
  for (int i = 0; i < 10; ++i) engine.RunFrame(0.05);
  EXPECT_TRUE(handle) << "a paused clock holds the delay";
  engine.SetTimeScale(1);
  engine.RunFrame(0.05);
  EXPECT_FALSE(handle);
}

TEST_F(Lifecycle, DestroyingAParentTakesItsChildren) {
  SceneObject* parent = SceneObject::Create("P");
  SceneObject* child = SceneObject::Create("C");
  child->GetTransform().SetParent(&parent->GetTransform());
  Ref<SceneObject> childHandle = child;
  DestroyImmediate(parent);
  EXPECT_FALSE(childHandle);
  EXPECT_EQ(SceneObject::Find("C"), nullptr);
}

TEST_F(Lifecycle, MessagesReachEveryListeningComponentOnce) {
  struct Listener : Component {
    int* count;
    explicit Listener(int* c) : count(c) {}
    void OnCreate() override {
      ListenMessage<int>("Hit", [this](int v) { *count += v; });
    }
  };
  int count = 0;
  SceneObject* o = SceneObject::Create("A");
  o->AddComponent<Listener>(&count);
  o->AddComponent<Listener>(&count);
  o->AddComponent<Recorder>();
  // Each of the two listeners adds 5, which makes 10. The recorder listens to nothing and is
  // passed over.
  o->SendMessage("Hit", 5);
  EXPECT_EQ(count, 10);
  // A message without a listener is allowed and has no effect.
  o->SendMessage("NobodyListens");
  EXPECT_EQ(count, 10);
}

TEST_F(Lifecycle, FindSkipsInactiveUnlessAsked) {
  SceneObject* a = SceneObject::Create("A");
  a->AddComponent<Recorder>();
  SceneObject* b = SceneObject::Create("B");
  b->AddComponent<Recorder>();
  // B keeps its recorder but is now inactive, so the searches below count one recorder by default
  // and two when inactive objects are asked for.
  b->SetActive(false);
  EXPECT_EQ(SceneObject::Find("B"), nullptr);
  EXPECT_EQ(SceneObject::Find("A"), a);
  EXPECT_EQ(FindObjectsOfType<Recorder>().size(), 1u);
  EXPECT_EQ(FindObjectsOfType<Recorder>(true).size(), 2u);
  EXPECT_EQ(FindObjectOfType<Recorder>(), a->GetComponent<Recorder>());
}

}  // namespace
