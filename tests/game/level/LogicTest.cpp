#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "game/interactions/WaitOtherActionController.h"
#include "tests/game/interactions/LivingPictureFixture.h"

using namespace plumwick;

namespace {

// Adds nothing to the fixture; it only gives these tests a suite name of their own.
class StageWalk : public LivingPicture {};

TEST_F(StageWalk, TwoControllersInAStageBothFinishBeforeTheNextWakes) {
  HintProbe* first = AddController("First", 0);
  HintProbe* second = AddController("Second", 0);
  HintProbe* next = AddController("Next", 1);
  for (HintProbe* c : {first, second, next}) AddInstant(&c->Owner());
  logic->Init();
  EXPECT_TRUE(first->IsAwake());
  EXPECT_TRUE(second->IsAwake());
  EXPECT_FALSE(next->IsAwake());

  // Taken before the trigger, because the raw pointer `first` cannot be used once its controller
  // is destroyed. The handles turn false instead, which shows the controller and its object going
  // at different moments.
  engine::Ref<engine::SceneObject> firstObject = &first->Owner();
  engine::Ref<HintProbe> firstHandle = first;
  first->Trigger();
  EXPECT_FALSE(firstHandle) << "the finished controller goes at once";
  EXPECT_TRUE(firstObject) << "its object goes at the end of the frame";
  EXPECT_EQ(logic->CurStageOrder(), 0);
  EXPECT_FALSE(next->IsAwake());
  Frames(1);
  EXPECT_FALSE(firstObject);

  second->Trigger();
  EXPECT_EQ(logic->CurStageOrder(), 1);
  EXPECT_TRUE(next->IsAwake());
}

TEST_F(StageWalk, AMissingStageStopsTheWalkThere) {
  HintProbe* only = AddController("Only", 0);
  HintProbe* later = AddController("Later", 2);
  logic->Init();
  // Stage 0 is done and the walk moves to 1, where no controller waits. With nothing there to
  // finish, it neither skips ahead to 2 nor moves on in later frames.
  only->Trigger();
  EXPECT_EQ(logic->CurStageOrder(), 1);
  EXPECT_FALSE(later->IsAwake());
  Frames(3);
  EXPECT_EQ(logic->CurStageOrder(), 1);
  EXPECT_FALSE(later->IsAwake()) << "stage 2 never wakes";
}

int Errors(const std::vector<std::string>& log, const std::string& part) {
  int n = 0;
  for (const std::string& line : log) n += line.find(part) != std::string::npos;
  return n;
}

TEST_F(StageWalk, AStageWithoutControllersIsLoggedAndTheNextOneWakesAfterAShortWait) {
  HintProbe* only = AddController("Only", 0);
  HintProbe* later = AddController("Later", 2);
  logic->Init();
  only->Trigger();
  Frames(static_cast<int>(Logic::kStuckWait * 50) - 10);
  EXPECT_FALSE(later->IsAwake()) << "not before the wait";
  Frames(20);
  EXPECT_TRUE(later->IsAwake());
  EXPECT_EQ(logic->CurStageOrder(), 2);
  EXPECT_EQ(Errors(log, "Stage 1 of the level has no controller; stage 2 wakes"), 1);

  later->Trigger();
  Frames(static_cast<int>(Logic::kStuckWait * 50) * 3);
  EXPECT_EQ(Errors(log, "no stage left to play after stage 3"), 1) << "said once, and the level finishes";
}

TEST_F(StageWalk, AnActionThatWouldWaitForeverWaitsAShortWhile) {
  HintProbe* only = AddController("Only", 0);
  HintProbe* next = AddController("Next", 1);
  AddInstant(&only->Owner(), 3e38f);
  logic->Init();
  EXPECT_EQ(Errors(log, "waits 3e+38 s"), 1) << "the delay is named";
  only->Trigger();
  Frames(static_cast<int>(Logic::kStuckWait * 50) + 5);
  EXPECT_TRUE(next->IsAwake()) << "the stage finished after the short wait";
}

TEST_F(StageWalk, ControllersDoNothingOnTheirOwnBeforeThePictureStarts) {
  auto* later = AddController<WaitOtherActionController>("WaitsForNobody", 1);
  auto* now = AddController<WaitOtherActionController>("AlsoWaitsForNobody", 0);
  // The held action keeps a started controller running, so a wrong start would still be visible in
  // Started() after the frames below.
  for (ActionControllerBase* c : {static_cast<ActionControllerBase*>(later), static_cast<ActionControllerBase*>(now)})
    c->Owner().AddComponent<HeldAction>();
  Frames(3);
  EXPECT_FALSE(later->Started()) << "the frame before the stages apply must not run a later stage";
  EXPECT_FALSE(now->Started());
  logic->Init();
  Frames(1);
  EXPECT_TRUE(now->Started());
  EXPECT_FALSE(later->Started());
}

TEST_F(StageWalk, StagesApplyToControllersOnInactiveObjectsToo) {
  HintProbe* hidden = AddController("Hidden", 1);
  HintProbe* now = AddController("Now", 0);
  hidden->Owner().SetActive(false);
  logic->Init();
  EXPECT_FALSE(hidden->IsAwake());
  now->Trigger();
  EXPECT_TRUE(hidden->IsAwake()) << "woken while its object is hidden; shown later by an action";
}

TEST_F(StageWalk, APermanentControllerChangesNothingAndRunsAgain) {
  HintProbe* stage = AddController("Stage", 0);
  HintProbe* permanent = AddController("Always", ActionControllerBase::PermanentOrder);
  // Put to sleep before Init, so that a stage walk that woke it would be noticed. The test then
  // has to wake it by hand before triggering it.
  permanent->SetIsAwake(false);
  HeldAction* held = permanent->Owner().AddComponent<HeldAction>();
  logic->Init();
  EXPECT_FALSE(permanent->IsAwake()) << "the stage walk leaves its enabled state alone";
  EXPECT_TRUE(stage->IsAwake());
  permanent->SetIsAwake(true);

  Frames(10);  // 0.2 s of the hint timer gone
  // The timer has to be off its full 8 s first; otherwise a wrong reset to 8 would look the same
  // as no change.
  const float timer = logic->TimeToNotify();
  permanent->Trigger();
  EXPECT_EQ(logic->TimeToNotify(), timer) << "a permanent start does not stop the timer";
  held->Release();
  EXPECT_EQ(logic->TimeToNotify(), timer) << "nor does its finish reset it";
  EXPECT_EQ(logic->CurStageOrder(), 0);
  Frames(1);
  ASSERT_TRUE(engine::Ref<HintProbe>(permanent));
  EXPECT_FALSE(permanent->Started());

  permanent->Trigger();
  EXPECT_TRUE(permanent->Started()) << "a permanent controller runs again";
  // One effect for each run. The second run has not been released yet, so the count goes up at the
  // start and not at the release.
  EXPECT_EQ(held->effects, 2);
}

class HintTimer : public LivingPicture {
 protected:
  // 0.25 s frames add up exactly, so the 8 s fall on a frame.
  void Quarters(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame(0.25);
  }
};

TEST_F(HintTimer, AHintAfterEightSecondsWithoutProgressThenEveryEight) {
  HintProbe* c = AddController("Tap", 0);
  c->offer = true;
  EXPECT_EQ(logic->TimeInterval(), 8);
  logic->Init();
  // 31 frames of 0.25 s make 7.75 s, just short of the hint; the 32nd frame reaches 8 s.
  Quarters(31);
  EXPECT_EQ(c->shown, 0);
  Quarters(1);
  EXPECT_EQ(c->shown, 1);
  EXPECT_EQ(logic->TimeToNotify(), 8);
  Quarters(32);
  EXPECT_EQ(c->shown, 2);
}

TEST_F(HintTimer, PauseAndWinHoldTheTimer) {
  HintProbe* c = AddController("Tap", 0);
  c->offer = true;
  logic->Init();
  // 8 frames take 2 s off the timer and leave 6. Neither the 100 paused frames nor the 100 after
  // the win may change that, so 24 more frames (6 s) bring the hint.
  Quarters(8);
  engine::Time::SetTimeScale(0);
  Quarters(100);
  EXPECT_EQ(logic->TimeToNotify(), 6) << "paused";
  engine::Time::SetTimeScale(1);
  logic->SetLogicState(EIngameState::Win);
  Quarters(100);
  EXPECT_EQ(logic->TimeToNotify(), 6) << "won";
  EXPECT_EQ(c->shown, 0);
  logic->SetLogicState(EIngameState::Wait);
  Quarters(24);
  EXPECT_EQ(c->shown, 1) << "Wait lets it run";
}

TEST_F(HintTimer, WithoutAHintCapableControllerTheTimerStaysExpiredUntilOneOffers) {
  HintProbe* c = AddController("Quiet", 0);
  HintProbe* other = AddController("OtherStage", 1);
  other->offer = true;
  logic->Init();
  // 10 s, well past the 8. Nobody offers a hint, so the timer is not set back and the logic keeps
  // asking; that is why one frame is enough once `c` offers.
  Quarters(40);
  EXPECT_LE(logic->TimeToNotify(), 0);
  EXPECT_EQ(other->shown, 0) << "only the current stage is asked";
  c->offer = true;
  Quarters(1);
  EXPECT_EQ(c->shown, 1);
  EXPECT_EQ(logic->TimeToNotify(), 8);
}

TEST_F(HintTimer, AHiddenControllerIsNotAsked) {
  HintProbe* hidden = AddController("Hidden", 0);
  hidden->offer = true;
  logic->Init();
  hidden->Owner().SetActive(false);
  Quarters(40);
  EXPECT_EQ(hidden->shown, 0);
}

TEST_F(HintTimer, ARunningControllerStopsTheTimerAndItsFinishRestartsIt) {
  HintProbe* c = AddController("Tap", 0);
  HintProbe* next = AddController("Next", 1);
  next->offer = true;
  HeldAction* held = c->Owner().AddComponent<HeldAction>();
  logic->Init();
  // One second goes by first, so the 8 expected at the end proves a fresh start of the timer and
  // not a resumed 7.
  Quarters(4);
  c->Trigger();
  EXPECT_EQ(logic->TimeToNotify(), Logic::kStopped);
  Quarters(40);
  EXPECT_EQ(next->shown, 0);
  held->Release();
  EXPECT_EQ(logic->TimeToNotify(), 8);
}

TEST_F(HintTimer, ARunThatFinishesInsideItsStartLeavesTheTimerRunning) {
  HintProbe* instant = AddController("Instant", 0);
  AddInstant(&instant->Owner());
  HintProbe* next = AddController("Next", 1);
  next->offer = true;
  logic->Init();
  instant->Trigger();
  EXPECT_EQ(logic->CurStageOrder(), 1) << "the finish moved the stage on";
  EXPECT_EQ(logic->TimeToNotify(), 8) << "the finish came first: it cancels the start";
  Quarters(40);
  EXPECT_EQ(next->shown, 1) << "a stuck child sees the hint of the next stage";
}

}  // namespace
