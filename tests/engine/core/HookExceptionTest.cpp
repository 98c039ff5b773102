// A hook or message handler that throws is logged with its component and object and the frame
// goes on with the next component.
#include <gtest/gtest.h>

#include <stdexcept>

#include "CoreTestComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "tests/HookFailureRecorder.h"

using namespace engine;
using coretest::Journal;
using coretest::Recorder;
using Lines = std::vector<std::string>;

namespace {

// Throws from the hook named in `failIn`.
struct Faulty : Component {
  // AddComponent passes its arguments on to this constructor, so the failing hook is chosen before
  // OnCreate runs.
  explicit Faulty(std::string hook) : failIn(std::move(hook)) {}
  std::string failIn;
  void Fail(const char* hook) {
    // Compares the text, not the pointers. A name that matches no hook gives a component that
    // never throws.
    if (failIn == hook) throw std::runtime_error(std::string("broken in ") + hook);
  }
  void OnCreate() override { Fail("OnCreate"); }
  void OnEnable() override { Fail("OnEnable"); }
  void OnStart() override { Fail("OnStart"); }
  void OnUpdate() override { Fail("OnUpdate"); }
  void OnDisable() override { Fail("OnDisable"); }
  void OnDestroy() override { Fail("OnDestroy"); }
};

class HookExceptions : public ::testing::Test {
 protected:
  void SetUp() override {
    Journal().clear();
    Log::SetEchoToStderr(false);
    logId = Log::AddListener([this](std::string_view m, LogLevel level) {
      if (level == LogLevel::Error) errors.emplace_back(m);
    });
  }
  // The listener captures the fixture and writes to its error list, which is destroyed before the
  // engine because it is declared after it. Removing it here keeps later log lines away from a
  // dead list. The echo setting is shared by the whole program, so it is turned back on.
  void TearDown() override {
    Log::RemoveListener(logId);
    Log::SetEchoToStderr(true);
  }
  // Parent/Child with a Faulty component, then a Recorder after it on the same object.
  Faulty* FaultyChild(const std::string& failIn) {
    SceneObject* parent = SceneObject::Create("Parent");
    SceneObject* child = SceneObject::Create("Child");
    child->GetTransform().SetParent(&parent->GetTransform());
    // Create and enable run inside this call because the object is active. A throw from either is
    // caught by the engine, and the component is still returned.
    Faulty* faulty = child->AddComponent<Faulty>(failIn);
    // Comes second on the object, so it shows whether the engine went on after the fault. Its
    // create and enable lines say "r", and only later hooks are written as "after".
    child->AddComponent<Recorder>()->tag = "after";
    return faulty;
  }

  Engine engine;
  testing_support::HookFailureRecorder recorder;
  std::vector<std::string> errors;
  int logId = 0;
};

// Each pass takes the pair through a whole life, so the chosen hook is sure to be reached: create
// and enable in FaultyChild, start and update in the frame, disable on deactivation and destroy at
// the end.
TEST_F(HookExceptions, EveryHookIsCaughtAndTheNextComponentStillRuns) {
  for (const char* hook : {"OnCreate", "OnEnable", "OnStart", "OnUpdate", "OnDisable", "OnDestroy"}) {
    SCOPED_TRACE(hook);
    // The checks look at the first failure and the first error, so those of the previous pass must
    // be gone.
    recorder.failures.clear();
    errors.clear();
    Faulty* faulty = FaultyChild(hook);
    // Valid only until the DestroyImmediate below, which frees the child along with its parent.
    SceneObject& child = faulty->Owner();
    engine.RunFrame(0.02);
    child.SetActive(false);
    child.SetActive(true);
    // Destroys from the root, so that Parent does not stay behind when the next pass builds its
    // own.
    DestroyImmediate(&child.GetTransform().Root()->Owner());
    engine.RunFrame(0.02);
    // At least one, because some hooks run twice in a pass: OnEnable on adding and on
    // reactivation, OnDisable on deactivation and again on destruction.
    ASSERT_GE(recorder.failures.size(), 1u);
    const HookFailure& f = recorder.failures.front();
    EXPECT_EQ(f.hook, hook);
    EXPECT_EQ(f.objectPath, "Parent/Child");
    EXPECT_NE(f.componentType.find("Faulty"), std::string::npos) << f.componentType;
    EXPECT_EQ(f.what, std::string("broken in ") + hook);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().find("Parent/Child"), std::string::npos) << errors.front();
    EXPECT_NE(errors.front().find(std::string("broken in ") + hook), std::string::npos) << errors.front();
  }
  // The recorder after each faulty component went through its whole life every time.
  int updates = 0, destroys = 0;
  // The journal is not cleared between passes, so the sums cover all six hooks.
  for (const std::string& line : Journal()) {
    updates += line == "after:update";
    destroys += line == "after:destroy";
  }
  EXPECT_EQ(destroys, 6);
  // One update for each pass: the first frame finds the recorder alive, and the second comes after
  // it was destroyed.
  EXPECT_EQ(updates, 6);
}

// The throwing component stays in place, so it fails again in each of the three frames, while the
// recorder on another object misses none.
TEST_F(HookExceptions, AThrowingUpdateDoesNotStopTheOtherObjectsOrTheNextFrames) {
  FaultyChild("OnUpdate");
  SceneObject::Create("Later")->AddComponent<Recorder>()->tag = "later";
  for (int i = 0; i < 3; ++i) engine.RunFrame(0.02);
  EXPECT_EQ(recorder.failures.size(), 3u) << "once a frame";
  int later = 0;
  for (const std::string& line : Journal()) later += line == "later:update";
  EXPECT_EQ(later, 3);
}

TEST_F(HookExceptions, AThrowingMessageHandlerLeavesTheOtherListeners) {
  struct Listener : Component {
    Listener(bool f, int* h) : fail(f), heard(h) {}
    bool fail;
    int* heard;
    void OnCreate() override {
      ListenMessage("Ping", [this](const std::any&) {
        // Throws before the count is raised, so a failing listener adds nothing to it.
        if (fail) throw std::logic_error("stale");
        ++*heard;
      });
    }
  };
  int heard = 0;
  SceneObject* o = SceneObject::Create("Bell");
  // The failing listener is the middle one. A count of 2 therefore shows that the one after it was
  // still called.
  for (bool fail : {false, true, false}) o->AddComponent<Listener>(fail, &heard);
  o->SendMessage("Ping");
  EXPECT_EQ(heard, 2);
  ASSERT_EQ(recorder.failures.size(), 1u);
  // For a message handler the failure carries the message's name in place of a hook's.
  EXPECT_EQ(recorder.failures[0].hook, "Ping");
  EXPECT_EQ(recorder.failures[0].objectPath, "Bell");
}

// The routine waits on an object that is then destroyed, so its condition throws when next
// checked. That must end the routine without letting it pass the wait, and leave other components
// running.
TEST_F(HookExceptions, AWaitConditionThatThrowsEndsOnlyItsRoutine) {
  struct Waiter : Component {
    Ref<SceneObject> door;
    bool* through = nullptr;
    Routine WaitForDoor() {
      WaitUntil open([this] { return door->ActiveSelf(); });
      co_await open;
      *through = true;
    }
  };
  bool through = false;
  SceneObject* door = SceneObject::Create("Door");
  // An inactive door makes the first check false, so the routine really stops at the wait.
  door->SetActive(false);
  auto* waiter = SceneObject::Create("Waiter")->AddComponent<Waiter>();
  waiter->door = door;
  waiter->through = &through;
  // The condition is first checked inside this call, so the door and the result pointer must be
  // set before it.
  waiter->StartRoutine("door", waiter->WaitForDoor());
  SceneObject::Create("Ticker")->AddComponent<Recorder>()->tag = "ticker";
  DestroyImmediate(door);  // the condition now meets a stale handle
  for (int i = 0; i < 3; ++i) engine.RunFrame(0.02);
  EXPECT_FALSE(through);
  ASSERT_EQ(recorder.failures.size(), 1u) << "reported once; the routine is over";
  EXPECT_EQ(recorder.failures[0].objectPath, "Waiter");
  // A failing routine is reported with the name it was started under, in quotes.
  EXPECT_NE(recorder.failures[0].hook.find("\"door\""), std::string::npos) << recorder.failures[0].hook;
  int ticks = 0;
  for (const std::string& line : Journal()) ticks += line == "ticker:update";
  EXPECT_EQ(ticks, 3);
}

}  // namespace
