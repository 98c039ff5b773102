/*
 * Checks when routines run, how their waits follow frames and game time, and what ends them. The
 * test components write a line or set a flag as they pass each step, and the tests advance the
 * engine frame by frame and compare. A routine runs inside StartRoutine up to its first wait, so
 * its first line is there before any frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"

using namespace engine;

namespace {

using Lines = std::vector<std::string>;

struct Host : Component {
  Lines log;

  Routine Steps() {
    log.push_back("begin");
    co_await NextFrame();
    log.push_back("frame");
    co_await WaitSeconds(0.1f);
    log.push_back("seconds");
    co_await EndOfFrame();
    log.push_back("end");
  }
  Routine Inner() {
    log.push_back("inner");
    co_await WaitSeconds(0.04f);
    log.push_back("inner done");
  }
  Routine Outer() {
    co_await Inner();
    log.push_back("outer done");
  }
  // Writes before it waits, so starting it gives one tick at once and each later frame one more.
  Routine Forever() {
    while (true) {
      log.push_back("tick");
      co_await NextFrame();
    }
  }
  Routine Throws() {
    // Waits first, so that the exception is thrown inside a frame and not inside StartRoutine.
    co_await NextFrame();
    throw std::runtime_error("boom");
  }
};

class Routines : public ::testing::Test {
 protected:
  Engine engine;
  // Must stay declared after the engine: members are initialised in that order, and creating an
  // object needs a running engine.
  Host* host = SceneObject::Create("Host")->AddComponent<Host>();
  void Frames(int n, double dt = 0.02) {
    for (int i = 0; i < n; ++i) engine.RunFrame(dt);
  }
};

TEST_F(Routines, RunAtOnceUpToTheFirstWaitThenFollowTheClock) {
  host->StartRoutine(host->Steps());
  EXPECT_EQ(host->log, (Lines{"begin"}));
  Frames(1);
  EXPECT_EQ(host->log, (Lines{"begin", "frame"}));
  // The wait begins in the first frame, and that frame's own time does not count towards it.
  Frames(4);
  EXPECT_EQ(host->log.size(), 2u) << "0.08 s of 0.1 s";
  Frames(1);
  EXPECT_EQ(host->log, (Lines{"begin", "frame", "seconds", "end"})) << "the end of the frame comes in the same frame";
}

TEST_F(Routines, ATimeScaleOfZeroHoldsWaits) {
  host->StartRoutine(host->Steps());
  Frames(1);
  engine.SetTimeScale(0);
  Frames(100);
  EXPECT_EQ(host->log.size(), 2u);
  engine.SetTimeScale(1);
  // The hundred frames at scale zero added nothing, so the full 0.1 s is still needed: five frames
  // of 0.02 s.
  Frames(5);
  EXPECT_EQ(host->log.size(), 4u);
}

TEST_F(Routines, AwaitingARoutineRunsItToItsEnd) {
  host->StartRoutine(host->Outer());
  EXPECT_EQ(host->log, (Lines{"inner"}));
  // Two frames make up the 0.04 s, and the outer routine goes on in the same frame in which the
  // inner one ends.
  Frames(2);
  EXPECT_EQ(host->log, (Lines{"inner", "inner done", "outer done"}));
}

TEST_F(Routines, StopByNameByIdAllAndOnDeactivation) {
  host->StartRoutine("a", host->Forever());
  RoutineId b = host->StartRoutine(host->Forever());
  Frames(1);
  // Two ticks at the start and two in the frame. With "a" stopped, the next frame adds only one,
  // and with b stopped as well none.
  EXPECT_EQ(host->log.size(), 4u);
  host->StopRoutine("a");
  Frames(1);
  EXPECT_EQ(host->log.size(), 5u);
  host->StopRoutine(b);
  Frames(1);
  EXPECT_EQ(host->log.size(), 5u);

  // Starting adds the sixth tick; the two frames after the reactivation add none.
  host->StartRoutine(host->Forever());
  host->Owner().SetActive(false);
  host->Owner().SetActive(true);
  Frames(2);
  EXPECT_EQ(host->log.size(), 6u) << "deactivating the object stopped it";

  host->StartRoutine(host->Forever());
  host->SetEnabled(false);
  Frames(1);
  // The seventh tick came from starting the routine, the eighth from the frame run while the
  // component was disabled.
  EXPECT_EQ(host->log.size(), 8u) << "disabling the component does not stop it";
  host->StopAllRoutines();
  Frames(1);
  EXPECT_EQ(host->log.size(), 8u);
}

TEST_F(Routines, DestroyingTheComponentStopsItsRoutines) {
  // The routines write into a list outside the component, which can be read after it is gone.
  struct Writer : Component {
    Lines* out = nullptr;
    Routine Inner() {
      out->push_back("inner");
      co_await WaitSeconds(0.04f);
      out->push_back("inner done");
    }
    Routine Outer() {
      co_await Inner();
      out->push_back("outer done");
    }
  };
  Lines outside;
  auto* writer = SceneObject::Create("W")->AddComponent<Writer>();
  writer->out = &outside;
  writer->StartRoutine(writer->Outer());
  // Destroys the component while its outer routine is waiting on the inner one, so both have to be
  // dropped.
  DestroyImmediate(writer);
  Frames(3);  // the wait would have ended after two
  EXPECT_EQ(outside, (Lines{"inner"}));
}

TEST_F(Routines, AnExceptionEndsOnlyThatRoutine) {
  host->StartRoutine(host->Throws());
  host->StartRoutine(host->Forever());
  Frames(2);
  // One tick at the start and one for each of the two frames, although the other routine threw in
  // the first.
  EXPECT_EQ(host->log, (Lines{"tick", "tick", "tick"}));
}

TEST_F(Routines, CannotStartOnAnInactiveObject) {
  host->Owner().SetActive(false);
  // The returned id tests false, and the body never begins, so not even the first tick is written.
  EXPECT_FALSE(host->StartRoutine(host->Forever()));
  EXPECT_TRUE(host->log.empty());
}

TEST_F(Routines, WaitsForAPredicateAreCheckedOnceAFrame) {
  bool open = false;
  int checks = 0;
  struct Waiter : Component {
    bool* open;
    int* checks;
    Lines passed;
    bool Open() {
      ++*checks;
      return *open;
    }
    Routine ByMember() {
      co_await WaitFor(this, &Waiter::Open);
      passed.push_back("member");
    }
    Routine ByName() {
      // The condition needs a named object that lives in the routine across the wait.
      WaitUntil opened([this] { return Open(); });
      co_await opened;
      passed.push_back("named");
    }
  };
  auto* w = SceneObject::Create("W")->AddComponent<Waiter>();
  // Both pointers must be set before the routines start, since the first check happens inside
  // StartRoutine.
  w->open = &open;
  w->checks = &checks;
  w->StartRoutine(w->ByMember());
  w->StartRoutine(w->ByName());
  Frames(3);
  EXPECT_TRUE(w->passed.empty());
  // For each routine 1 + 3 = 4 checks, so 8 for the two.
  EXPECT_EQ(checks, 8) << "each: once when the wait begins, then once a frame";
  open = true;
  Frames(1);
  EXPECT_EQ(w->passed, (Lines{"member", "named"}));
}

// A WaitUntil made inside the co_await expression must not compile (its closure would be
// destroyed twice when the routine is stopped there).
template <class W>
concept AwaitableInPlace = requires(W&& w) { static_cast<W&&>(w).operator co_await(); };
// The first line tries a temporary, which must be refused, and the second a named object, which
// must be accepted.
static_assert(!AwaitableInPlace<WaitUntil>);
static_assert(AwaitableInPlace<WaitUntil&>);

TEST_F(Routines, WaitingForAnOperationHoldsItUntilDoneAndLetsGoWhenStopped) {
  struct Loader : Component {
    std::shared_ptr<AsyncOperation> op;
    bool loaded = false;
    Routine Load() {
      co_await WaitForOperation(op);
      loaded = true;
    }
  };
  auto* loader = SceneObject::Create("L")->AddComponent<Loader>();
  loader->Owner().MarkPersistent();  // the loads replace the scene it was made in
  loader->op = engine.Scenes().LoadSceneAsync("CoreB");
  loader->StartRoutine("load", loader->Load());
  Frames(1);
  EXPECT_FALSE(loader->loaded);
  Frames(1);
  EXPECT_TRUE(loader->loaded);

  // Stopped at the wait: the frame lets go of the operation exactly once.
  loader->op = engine.Scenes().LoadSceneAsync("CoreB");
  // Keeps the operation from finishing, so that the routine is still waiting when it is stopped.
  loader->op->SetAllowSceneActivation(false);
  loader->loaded = false;
  const long held = loader->op.use_count();  // the test and the scene manager's request
  loader->StartRoutine("load", loader->Load());
  Frames(2);
  // The waiting routine holds a reference of its own, which stopping it must give back.
  EXPECT_GT(loader->op.use_count(), held);
  loader->StopRoutine("load");
  loader->op->SetAllowSceneActivation(true);
  // Lets the load finish, so the scene manager drops its reference as well.
  Frames(1);
  EXPECT_FALSE(loader->loaded);
  EXPECT_EQ(loader->op.use_count(), 1) << "only the test holds the finished operation";
}

}  // namespace
