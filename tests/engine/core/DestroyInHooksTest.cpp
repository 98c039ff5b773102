// Hooks that build or re-hang objects while their own tree or scene is being torn down. Each of
// these once left an object pointing into freed memory; the sanitizer build reports that as a
// use after free, the other build as the wrong scene or a survivor.
#include <gtest/gtest.h>

#include <functional>

#include "CoreTestComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"

using namespace engine;

namespace {

// Runs an action from one of its teardown hooks.
struct OnTeardown : Component {
  enum class Hook { Disable, Destroy };
  // Tests that set only the action get it run from OnDisable.
  Hook hook = Hook::Disable;
  std::function<void(OnTeardown&)> action;
  void OnDisable() override {
    // The action receives the dying component itself, so it can reach the owner, its scene and its
    // transform while they still exist.
    if (hook == Hook::Disable && action) action(*this);
  }
  void OnDestroy() override {
    if (hook == Hook::Destroy && action) action(*this);
  }
};

class DestroyInHooks : public ::testing::Test {
 protected:
  // The journal belongs to the whole program, so lines from an earlier test would otherwise be
  // compared too.
  void SetUp() override { coretest::Journal().clear(); }
  Engine engine;
};

struct SceneCase {
  const char* name;
  OnTeardown::Hook hook;
  bool intoOwnScene;  // the hook names its dying scene; otherwise it takes the active one
};

// GoogleTest finds this by argument lookup and prints the case's name instead of its raw bytes.
void PrintTo(const SceneCase& c, std::ostream* os) { *os << c.name; }

class ObjectMadeWhileItsSceneUnloads : public DestroyInHooks, public ::testing::WithParamInterface<SceneCase> {};

// The hook sits on an object of CoreA, so it runs while CoreB is replacing that scene. Whichever
// scene it asks for, the new object must end up in CoreB's root list and outlive CoreA.
TEST_P(ObjectMadeWhileItsSceneUnloads, LandsInTheSceneThatReplacesIt) {
  const SceneCase& c = GetParam();
  engine.Scenes().LoadSceneNow("CoreA");
  Ref<SceneObject> echo;
  auto* hook = SceneObject::Find("Root")->AddComponent<OnTeardown>();
  hook->hook = c.hook;
  // The lambda holds references to locals of this test. That is sound because the hook runs inside
  // the LoadSceneNow call below, before they go out of scope.
  hook->action = [&](OnTeardown& self) {
    echo = c.intoOwnScene ? Engine::Current().CreateObject("Echo", self.Owner().GetScene())
                          : SceneObject::Create("Echo");
  };
  engine.Scenes().LoadSceneNow("CoreB");
  // A Ref tests false once its object is destroyed, so this shows that Echo did not go down with
  // CoreA.
  ASSERT_TRUE(echo) << "made by the hook and kept";
  Scene* b = engine.Scenes().GetSceneByName("CoreB");
  EXPECT_EQ(echo->GetScene(), b);
  EXPECT_EQ(engine.Scenes().GetActiveScene(), b);
  EXPECT_EQ(b->RootCount(), 2) << "B and Echo";
  // Destroying it walks its scene's root list, which must be alive.
  DestroyImmediate(echo.Get());
  // Dropping from two to one shows that CoreB really listed Echo as a root, rather than Echo
  // merely pointing at the scene.
  EXPECT_EQ(b->RootCount(), 1);
  engine.RunFrame(0.02);
}

// The last argument turns each case's name into the test's suffix, so the names must be unique and
// hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Hooks, ObjectMadeWhileItsSceneUnloads,
                         ::testing::Values(SceneCase{"Disable", OnTeardown::Hook::Disable, false},
                                           SceneCase{"Destroy", OnTeardown::Hook::Destroy, false},
                                           SceneCase{"DisableOwnScene", OnTeardown::Hook::Disable, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Here no other scene is loaded to take over, yet the object made by the hook must still get a
// scene that is loaded.
TEST_F(DestroyInHooks, TheLastSceneGoingLeavesAHookMadeObjectInALiveScene) {
  engine.Scenes().LoadSceneNow("CoreB");
  Ref<SceneObject> echo;
  SceneObject::Find("B")->AddComponent<OnTeardown>()->action = [&](OnTeardown&) { echo = SceneObject::Create("Echo"); };
  auto op = engine.Scenes().UnloadSceneAsync("CoreB");
  // The unload is only requested above; this frame carries it out, and the hook with it.
  engine.RunFrame(0.02);
  ASSERT_TRUE(op->IsDone());
  ASSERT_TRUE(echo);
  ASSERT_NE(echo->GetScene(), nullptr);
  EXPECT_TRUE(echo->GetScene()->IsLoaded());
  EXPECT_EQ(engine.Scenes().GetSceneByName("CoreB"), nullptr);
  DestroyImmediate(echo.Get());
}

// The hook hangs a new object below its owner after the destroy has begun, so the teardown must
// pick up children that were not there at the start. Both hooks are tried, since they run at
// different points of it.
TEST_F(DestroyInHooks, AChildHungOnADyingObjectGoesWithIt) {
  for (auto hookKind : {OnTeardown::Hook::Disable, OnTeardown::Hook::Destroy}) {
    SceneObject* parent = SceneObject::Create("P");
    Ref<SceneObject> late;
    auto* hook = parent->AddComponent<OnTeardown>();
    hook->hook = hookKind;
    hook->action = [&](OnTeardown& self) {
      late = SceneObject::Create("Late");
      // Late is still a free, active object here, so create and enable are written at once under
      // the default tag. Its disable and destroy come after the tag is set, which gives the mixed
      // names expected below.
      late->AddComponent<coretest::Recorder>()->tag = "late";
      late->GetTransform().SetParent(&self.GetTransform());
    };
    // Empties the lines of the previous pass, so that each kind of hook is compared on its own.
    coretest::Journal().clear();
    DestroyImmediate(parent);
    EXPECT_FALSE(late) << "a child attached while its parent dies dies too";
    EXPECT_EQ(coretest::Journal(), (std::vector<std::string>{"r:create", "r:enable", "late:disable", "late:destroy"}))
        << "and its own hooks run";
    engine.RunFrame(0.02);
    EXPECT_EQ(SceneObject::Find("Late"), nullptr);
  }
}

// The hook moves C from P to Keeper while P is being destroyed. C still dies with P, so Keeper has
// to lose the entry it was just given.
TEST_F(DestroyInHooks, AChildMovedOutOfADyingTreeLeavesNoDanglingChildBehind) {
  SceneObject* keeper = SceneObject::Create("Keeper");
  SceneObject* parent = SceneObject::Create("P");
  SceneObject* child = SceneObject::Create("C");
  child->GetTransform().SetParent(&parent->GetTransform());
  parent->AddComponent<OnTeardown>()->action = [&](OnTeardown&) { child->GetTransform().SetParent(&keeper->GetTransform()); };
  Ref<SceneObject> childHandle = child;
  DestroyImmediate(parent);
  EXPECT_FALSE(childHandle) << "it was part of the tree when the destroy began";
  // An entry left here would point to a freed transform, which the frame and the destruction of
  // Keeper below would then follow.
  EXPECT_EQ(keeper->GetTransform().ChildCount(), 0);
  engine.RunFrame(0.02);
  DestroyImmediate(keeper);
}

// Recorders added from OnDisable arrive when the disabling of their owner is already under way,
// and each must still get both of its teardown hooks.
TEST_F(DestroyInHooks, AComponentAddedByATeardownHookIsTornDownToo) {
  SceneObject* o = SceneObject::Create("A");
  o->AddComponent<OnTeardown>()->action = [](OnTeardown& self) {
    // Enough components to make the owner's list grow while it is walked.
    for (int i = 0; i < 8; ++i) self.Owner().AddComponent<coretest::Recorder>()->tag = "added";
  };
  coretest::Journal().clear();
  DestroyImmediate(o);
  int disabled = 0, destroyed = 0;
  for (const std::string& line : coretest::Journal()) {
    // The comparison yields 0 or 1, so each sum counts the matching lines.
    disabled += line == "added:disable";
    destroyed += line == "added:destroy";
  }
  EXPECT_EQ(disabled, 8);
  EXPECT_EQ(destroyed, 8);
}

// Left alone this teardown would never run out of children. The engine has to end it, log exactly
// one error and still leave no object behind.
TEST_F(DestroyInHooks, ATreeThatGrowsFromItsOwnTeardownStillEnds) {
  // Each dying spawner hangs a new spawner below itself.
  struct Spawner : Component {
    // The new object is attached before it gets its Spawner, so it belongs to the dying tree and
    // its own OnDisable will add the next one.
    void OnDisable() override {
      SceneObject* next = SceneObject::Create("Spawn");
      next->GetTransform().SetParent(&GetTransform());
      next->AddComponent<Spawner>();
    }
  };
  std::vector<std::string> errors;
  // The error is expected, so it is kept off the terminal; listeners still receive it.
  Log::SetEchoToStderr(false);
  int listener = Log::AddListener([&](std::string_view m, LogLevel level) {
    if (level == LogLevel::Error) errors.emplace_back(m);
  });
  SceneObject* root = SceneObject::Create("Spawn");
  root->AddComponent<Spawner>();
  DestroyImmediate(root);
  // The listener refers to a local list, so it must be removed before this test returns.
  Log::RemoveListener(listener);
  Log::SetEchoToStderr(true);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("keep adding children"), std::string::npos) << errors[0];
  engine.RunFrame(0.02);
  EXPECT_EQ(SceneObject::Find("Spawn"), nullptr);
  // Looks at every remaining object, so a survivor is found whatever its name or state.
  EXPECT_TRUE(engine.AllObjects(true).empty());
}

}  // namespace
