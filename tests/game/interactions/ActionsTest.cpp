/*
 * Tests the single steps that interactive pictures are built from, and then whole sequences of
 * them in a booted level. Most tests start one action directly with a counting callback, step time
 * in fixed amounts, and check both its effect and the moment it finishes. The finish matters as
 * much as the effect, because a run waits for it before moving on. The last tests send input
 * messages to objects from a scene file and follow the stage order as controllers complete.
 */
#include <any>
#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Find.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/TextLabel.h"
#include "game/frame/SaveData.h"
#include "game/frame/UserPref.h"
#include "game/interactions/ActionActivateActions.h"
#include "game/interactions/ActionAttachObject.h"
#include "game/interactions/ActionChangeAnimParam.h"
#include "game/interactions/ActionCloneObject.h"
#include "game/interactions/ActionMoveObject.h"
#include "game/interactions/ActionPlayAnim.h"
#include "game/interactions/ActionPlaySound.h"
#include "game/interactions/ActionStopSound.h"
#include "game/interactions/ClickActionController.h"
#include "game/level/SpaceRoot.h"
#include "tests/engine/anim/AnimTestSupport.h"
#include "tests/game/interactions/LivingPictureFixture.h"

using namespace plumwick;

namespace {

// Runs actions without a controller, so a test sees the finish of one action apart from whatever a
// run would start next.
class Actions : public LivingPicture {
 protected:
  // Starts an action as a run would, counting its finishes.
  void Run(ActionBase* action) {
    action->Action([this](ActionBase*) { ++finishes; });
  }
  void Quarters(int n) {
    // A quarter second is exact in binary, so four steps add up to exactly 1 s and timing checks
    // can name the very step on which something ends.
    for (int i = 0; i < n; ++i) engine.RunFrame(0.25);
  }
  template <class T>
  static void SetField(engine::Component* c, const std::string& name, const nlohmann::json& value) {
    // Goes through the registered field reader, the way to set fields by name from JSON values, so
    // tests can reach fields that have no public access.
    const engine::FieldInfo* field = engine::ComponentRegistry::Instance().Find(typeid(T))->FindField(name);
    // A fatal assertion returns from this helper only. The calling test is marked as failed but
    // continues.
    ASSERT_NE(field, nullptr) << name;
    engine::ReadContext ctx;
    // Object references are given as scene paths, so the object has to exist and be findable when
    // the field is set.
    ctx.findObject = [](const std::string& path) { return engine::SceneObject::Find(path); };
    field->read(*c, value, ctx);
  }
  int finishes = 0;
};

TEST_F(Actions, AnInstantActionFinishesBeforeTheRunStartsTheNextOne) {
  HintProbe* c = AddController("Run", ActionControllerBase::PermanentOrder);
  // Added ahead of the held action on the same object, so it comes first in the run.
  ActionActivateObject* first = AddInstant(&c->Owner());
  HeldAction* second = c->Owner().AddComponent<HeldAction>();
  c->Trigger();
  // No frame has run since Trigger, so the first action's effect, its finish and the start of the
  // second all happened inside that call.
  EXPECT_FALSE(first->target->ActiveSelf());
  EXPECT_FALSE(first->Enabled()) << "finished and disabled inside the run's start";
  EXPECT_EQ(second->effects, 1);
  // The finished action no longer counts, and the held one stays active until it is released.
  EXPECT_EQ(c->ActiveActionCount(), 1u);
}

TEST_F(Actions, ADelayedActionIsEnabledButNotStartedDuringItsDelay) {
  engine::SceneObject* o = Child("Holder");
  HeldAction* a = o->AddComponent<HeldAction>();
  a->delay = 1;
  // Disabled beforehand, so the check below shows that starting the action is what enables it.
  a->SetEnabled(false);
  Run(a);
  EXPECT_TRUE(a->Enabled());
  // 0.75 s of the 1 s delay: enabled, but with neither updates nor effect yet. The fourth quarter
  // starts it.
  Quarters(3);
  EXPECT_FALSE(a->Started());
  EXPECT_EQ(a->updates, 0);
  EXPECT_EQ(a->effects, 0);
  Quarters(1);
  EXPECT_TRUE(a->Started());
  EXPECT_EQ(a->effects, 1);
  // The finish itself is put off by 0.5 s, so it arrives on the second quarter from here.
  a->Release(0.5f);
  Quarters(1);
  EXPECT_TRUE(a->Started()) << "stays started through its delayed finish";
  EXPECT_EQ(finishes, 0);
  Quarters(1);
  EXPECT_EQ(finishes, 1);
  EXPECT_FALSE(a->Enabled());
  // The callback was used up by the first finish, so a second release cannot advance a run twice.
  a->Release();
  EXPECT_EQ(finishes, 1) << "a second finish has no callback left";
  EXPECT_EQ(a->GetPlayTime(), 1);
}

TEST_F(Actions, MoveReachesTheTargetAndFinishesExactlyItsTimeAfterStarting) {
  engine::SceneObject* moved = Child("Moved");
  // The two depths differ, 5 here and -3 on the target, so a move that copied z as well would be
  // noticed.
  moved->GetTransform().SetPosition({0, 0, 5});
  engine::SceneObject* target = Child("Target");
  target->GetTransform().SetPosition({4, 2, -3});
  auto* move = Child("Action")->AddComponent<ActionMoveObject>();
  SetField<ActionMoveObject>(move, "_moved", {{"object", "Logic/Moved"}});
  SetField<ActionMoveObject>(move, "_target", {{"object", "Logic/Target"}});
  SetField<ActionMoveObject>(move, "_moveTime", 1.0);
  Run(move);
  Quarters(2);
  // At 0.5 s of 1 s a linear move would stand at x = 2. Easing in leaves it short of that, but
  // already moving.
  engine::Vector3 half = moved->GetTransform().Position();
  EXPECT_GT(half.x, 0);
  EXPECT_LT(half.x, 2) << "easing in: less than half the way at half the time";
  // At 0.75 s the action is still under way, and the next quarter completes it.
  Quarters(1);
  EXPECT_EQ(finishes, 0);
  Quarters(1);
  EXPECT_EQ(finishes, 1);
  engine::Vector3 end = moved->GetTransform().Position();
  EXPECT_NEAR(end.x, 4, 1e-4f);
  EXPECT_NEAR(end.y, 2, 1e-4f);
  EXPECT_EQ(end.z, 5) << "z is left alone";
}

TEST_F(Actions, PlayAnimOnALoopingStateFinishesAtTheEndOfTheFirstLoop) {
  animtest::TempContent content;
  // The clip is 1 s long and loops, so normalized time reaches 1 after four quarters. The default
  // state is Idle, so only the action can bring the animator into Wag.
  content.Write("Anim/Wag", R"({"clips": [{"name": "Wag", "length": 1, "loop": true,
      "curves": [{"property": "localPosition.x", "keys": [[0, 0], [1, 1]]}]}],
    "layers": [{"name": "Base", "defaultState": "Idle", "states": [{"name": "Idle"}, {"name": "Wag", "clip": "Wag"}]}]})");
  engine::SceneObject* tail = Child("Tail");
  auto* animator = tail->AddComponent<engine::Animator>();
  animator->SetController(engine::Resources::Load<engine::AnimatorController>("Anim/Wag"));
  auto* play = tail->AddComponent<ActionPlayAnim>();
  play->animator = animator;
  play->stateName = "Wag";
  Run(play);
  // Checked before any frame runs: the state is entered as the action starts.
  EXPECT_TRUE(animator->IsInState("Wag"));
  Quarters(3);
  EXPECT_EQ(finishes, 0);
  Quarters(1);
  EXPECT_EQ(finishes, 1) << "normalized time reached 1";
  // Two more full loops pass, and neither may report another finish.
  Quarters(8);
  EXPECT_EQ(finishes, 1) << "further loops finish nothing";
  EXPECT_TRUE(animator->IsInState("Wag")) << "the state keeps looping";
}

TEST_F(Actions, SoundsWithoutClipOrAtZeroVolumeFinishAtOnce) {
  auto* play = Child("Play")->AddComponent<ActionPlaySound>();
  // There is nothing to play, but the action still has to finish, or a run containing it would
  // never go on.
  Run(play);
  EXPECT_EQ(finishes, 1);
  EXPECT_EQ(play->GetPlayTime(), 0);

  engine::SceneObject* speaker = Child("Speaker");
  auto* source = speaker->AddComponent<engine::AudioSource>();
  // At zero volume there is nothing left to fade, so the stop ends without waiting for its fade
  // time.
  source->SetVolume(0);
  auto* stop = speaker->AddComponent<ActionStopSound>();
  Run(stop);
  EXPECT_EQ(finishes, 2);
  EXPECT_EQ(stop->audioSource.Get(), source) << "took the source of its own object";

  // Neither a source reference nor a source on its own object: the effect is skipped and the
  // finish still comes.
  auto* lonely = Child("NoSource")->AddComponent<ActionStopSound>();
  Run(lonely);
  EXPECT_EQ(finishes, 3);
}

TEST_F(Actions, StopSoundFadesOutOverItsTime) {
  engine::SceneObject* speaker = Child("Speaker");
  auto* source = speaker->AddComponent<engine::AudioSource>();
  source->SetVolume(0.8f);
  auto* stop = speaker->AddComponent<ActionStopSound>();
  stop->fadeTime = 1;
  Run(stop);
  EXPECT_FLOAT_EQ(source->Volume(), 0.8f) << "the first pass runs at once, at the full volume";
  Quarters(2);
  // The fade is linear from the volume at the start: halfway through, 0.8 has become 0.4.
  EXPECT_NEAR(source->Volume(), 0.4f, 1e-5f);
  Quarters(2);
  EXPECT_EQ(source->Volume(), 0);
  EXPECT_EQ(finishes, 1);

  // The same action is started again after its first finish, now with no fade time, and has to
  // finish without a frame passing.
  source->SetVolume(1);
  stop->fadeTime = 0;
  Run(stop);
  EXPECT_EQ(finishes, 2) << "a fade of no length ends at once";
}

TEST_F(Actions, ActivateActionsNeverTouchesItsOwnObject) {
  HintProbe* self = AddController("Self", 0);
  // Other and Hidden sit below Self, which is the holder and also carries a controller. A search
  // from the holder therefore finds Self along with them.
  HintProbe* other = AddController("Other", 0, &self->Owner());
  HintProbe* hidden = AddController("Hidden", 0, &self->Owner());
  hidden->Owner().SetActive(false);
  auto* show = self->Owner().AddComponent<ActionActivateActions>();
  SetField<ActionActivateActions>(show, "_holder", {{"object", "Logic/Self"}});
  Run(show);
  EXPECT_TRUE(hidden->Owner().ActiveSelf()) << "found on a hidden object";
  SetField<ActionActivateActions>(show, "_activate", false);
  Run(show);
  // Switching off its own object would stop the action in the middle of its work, so Self stays
  // active while Other is hidden.
  EXPECT_TRUE(self->Owner().ActiveSelf());
  EXPECT_FALSE(other->Owner().ActiveSelf());
  EXPECT_EQ(finishes, 2);
}

TEST_F(Actions, AnimParamsOfEveryKind) {
  animtest::TempContent content;
  content.Write("Anim/Params", R"({"parameters": [{"name": "Open", "type": "bool"}, {"name": "Speed", "type": "float"}],
    "layers": [{"name": "Base", "defaultState": "Idle", "states": [{"name": "Idle"}]}]})");
  engine::SceneObject* o = Child("Door");
  auto* animator = o->AddComponent<engine::Animator>();
  animator->SetController(engine::Resources::Load<engine::AnimatorController>("Anim/Params"));
  auto* set = o->AddComponent<ActionChangeAnimParam>();
  SetField<ActionChangeAnimParam>(set, "_animator", {{"object", "Logic/Door"}});
  // The parameter kind is not set before the first run, so this relies on its default.
  SetField<ActionChangeAnimParam>(set, "_paramName", "Open");
  SetField<ActionChangeAnimParam>(set, "_boolParam", true);
  Run(set);
  EXPECT_TRUE(animator->GetBool("Open")) << "Bool is the default kind";
  SetField<ActionChangeAnimParam>(set, "_paramName", "Speed");
  // The kind is stored as a number: 1 selects the float value here, and 3 the integer value
  // further down.
  SetField<ActionChangeAnimParam>(set, "_paramType", 1);
  SetField<ActionChangeAnimParam>(set, "_floatParam", 0.5);
  Run(set);
  EXPECT_EQ(animator->GetFloat("Speed"), 0.5f);
  // The name is still "Speed", a float parameter, so the integer 7 is stored as 7.0.
  SetField<ActionChangeAnimParam>(set, "_paramType", 3);
  SetField<ActionChangeAnimParam>(set, "_intParam", 7);
  Run(set);
  EXPECT_EQ(animator->GetFloat("Speed"), 7.0f) << "an integer goes through the float setter";
  EXPECT_EQ(finishes, 3);
}

TEST_F(Actions, AttachKeepsTheWorldPositionAndCloneLandsOnItsTarget) {
  engine::SceneObject* leaf = Child("Leaf");
  leaf->GetTransform().SetPosition({1, 1, 0});
  engine::SceneObject* branch = Child("Branch");
  branch->GetTransform().SetPosition({-2, 3, 0});
  auto* attach = Child("Attach")->AddComponent<ActionAttachObject>();
  attach->attachedObject = leaf;
  attach->parentObject = branch;
  Run(attach);
  // Attaching changes the parent but not the place: the leaf at (1, 1) under a branch at (-2, 3)
  // gets a local offset of (3, -2). With the branch moved to (0, 3) that gives (3, 1).
  EXPECT_EQ(leaf->GetTransform().Parent(), &branch->GetTransform());
  EXPECT_EQ(leaf->GetTransform().Position(), (engine::Vector3{1, 1, 0}));
  branch->GetTransform().SetPosition({0, 3, 0});
  EXPECT_EQ(leaf->GetTransform().Position(), (engine::Vector3{3, 1, 0})) << "moves with its parent";

  auto* clone = Child("Clone")->AddComponent<ActionCloneObject>();
  SetField<ActionCloneObject>(clone, "_clone", {{"object", "Logic/Branch/Leaf"}});
  SetField<ActionCloneObject>(clone, "_targetPosition", {{"object", "Logic/Branch"}});
  // Hides the source before cloning, so a visible leaf found below can only be the copy, and the
  // copy has to be shown even though its source is not.
  leaf->SetActive(false);
  Run(clone);
  auto copies = engine::FindObjectsOfType<engine::Transform>(false);
  int visibleLeaves = 0;
  for (engine::Transform* t : copies)
    if (t->Owner().Name() == "Leaf" && t->Owner().ActiveInHierarchy()) {
      ++visibleLeaves;
      // The copy is placed at the top level, not under the source's parent, and takes the branch's
      // position (0, 3, 0).
      EXPECT_EQ(t->Parent(), nullptr);
      EXPECT_EQ(t->Position(), (engine::Vector3{0, 3, 0}));
    }
  EXPECT_EQ(visibleLeaves, 1);

  auto* empty = Child("EmptyClone")->AddComponent<ActionCloneObject>();
  Run(empty);
  EXPECT_EQ(finishes, 3) << "an empty clone reference skips the effect and still finishes";
}

// The level host with its final panel, booted as the game boots.
class Reveal : public GameFixture {
 protected:
  void SetUp() override {
    // The boot scene goes first, because the level needs the game's services to be running when it
    // loads.
    engine.Scenes().LoadSceneNow("Initializing");
    Frames(3);
    engine.Scenes().LoadSceneNow("LivingPictureCheck");
    Frames(1);
    space = Game::SpaceRoot();
    // Assertions that return early work here but not in a constructor, and a failure in SetUp
    // keeps the test body from running on null pointers.
    ASSERT_NE(space, nullptr);
    logic = space->Logic();
    ASSERT_NE(logic, nullptr);
  }
  // The level host leaves the input bus as it goes, so it must go while the services still exist.
  void TearDown() override { engine.Shutdown(); }
  static engine::SceneObject* Object(const std::string& path) { return engine::SceneObject::Find(path); }
  SpaceRoot* space = nullptr;
  Logic* logic = nullptr;
};

TEST_F(Reveal, ChooseAnimalFliesTheAnimalInAndShowsTheFinalPanelWithItsName) {
  logic->Init();
  engine::SceneObject* cat = Object("Logic/Levels/Level/Cat");
  // The panel starts inactive, so it is reached through the transform of its active parent instead
  // of by a scene path.
  engine::SceneObject* final = &Object("UI")->GetTransform().Find("Final")->Owner();
  EXPECT_FALSE(final->ActiveSelf());
  // Sent straight to the object, leaving out the input manager and the bus.
  Object("Logic/Levels/Level/CatTap")->SendMessage(kOnInputDown, InputHit{});
  // No frame has run yet: the panel, the name and the level record are all set when the flight
  // starts, not when it ends.
  EXPECT_TRUE(final->ActiveSelf());
  EXPECT_EQ(Object("UI/Canvas/Name")->GetComponent<engine::TextLabel>()->Text(), "Cat");
  EXPECT_EQ(Game::UserPref()->Data().levelData.dictionary.Count(), 1u) << "the level is recorded as passed";
  // 74 frames make 1.48 s, just short of the 1.5 s flight. The next frame reaches 1.5 s and moves
  // the stage on.
  for (int i = 0; i < 74; ++i) engine.RunFrame(0.02);
  EXPECT_EQ(logic->CurStageOrder(), 0) << "still flying";
  engine.RunFrame(0.02);
  EXPECT_EQ(logic->CurStageOrder(), 1) << "finished 1.5 s after it started";
  engine::Vector3 p = cat->GetTransform().Position();
  EXPECT_NEAR(p.x, 3, 1e-3f);
  EXPECT_NEAR(p.y, -1, 1e-3f);
  EXPECT_NEAR(cat->GetTransform().LocalScale().x, 2, 1e-3f);
}

TEST_F(Reveal, AMoveFromASceneFileWaitsItsDelayThenMoves) {
  logic->Init();
  Object("Logic/Levels/Level/CatTap")->SendMessage(kOnInputDown, InputHit{});
  // 80 frames are 1.6 s, enough for the 1.5 s flight to end, and the ball is only tapped once the
  // stage order has reached 1.
  Frames(80);
  ASSERT_EQ(logic->CurStageOrder(), 1);
  engine::SceneObject* ball = Object("Logic/Levels/Level/Ball");
  ball->SendMessage(kOnInputDown, InputHit{});
  // At 0.4 s the ball still waits. At 1.4 s it is between x = 1 and x = 3, and by 1.6 s it has
  // finished.
  Frames(20);
  EXPECT_EQ(ball->GetTransform().Position(), (engine::Vector3{0, 2, 0})) << "during its delay";
  Frames(50);
  EXPECT_GT(ball->GetTransform().Position().x, 1) << "on its way";
  EXPECT_LT(ball->GetTransform().Position().x, 3);
  // Taken while the ball still exists. The reference turns empty when the object is destroyed,
  // whereas the plain pointer would dangle and must not be used after the next frames.
  engine::Ref<engine::SceneObject> handle = ball;
  Frames(10);
  EXPECT_EQ(logic->CurStageOrder(), 2);
  EXPECT_FALSE(handle) << "the finished controller's object is gone";
}

}  // namespace
