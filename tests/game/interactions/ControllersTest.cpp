#include <any>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/render/Camera.h"
#include "game/interactions/Baloon.h"
#include "game/interactions/ClickActionController.h"
#include "game/interactions/CollideActionController.h"
#include "game/interactions/CollideDispatcher.h"
#include "game/interactions/DamageActionController.h"
#include "game/interactions/TriggerEnterActionController.h"
#include "game/interactions/WaitOtherActionController.h"
#include "game/tween/TweenObject.h"
#include "tests/engine/anim/AnimTestSupport.h"
#include "tests/game/interactions/LivingPictureFixture.h"

using namespace plumwick;

namespace {

class Controllers : public LivingPicture {
 protected:
  // Reads and writes fields by their scene names, as a scene file would set them.
  template <class T>
  static void SetField(engine::Component* c, const std::string& name, const nlohmann::json& value) {
    // T must be the registered component type itself, since the lookup goes by its exact typeid. A
    // failed ASSERT returns from this helper only, so the test goes on with the field unset.
    const engine::ComponentType* type = engine::ComponentRegistry::Instance().Find(typeid(T));
    ASSERT_NE(type, nullptr);
    const engine::FieldInfo* field = type->FindField(name);
    ASSERT_NE(field, nullptr) << name;
    engine::ReadContext ctx;
    // References in the JSON are paths, looked up while the field is read, so the object named
    // must already exist.
    ctx.findObject = [](const std::string& path) { return engine::SceneObject::Find(path); };
    field->read(*c, value, ctx);
  }
  static void Collide(engine::Component* c, engine::Collider2D* other, engine::Vector2 velocity) {
    engine::Collision2D collision;
    collision.collider = other;
    collision.relativeVelocity = velocity;
    // The message goes to the component's own object, so the same helper reaches a controller or a
    // CollideDispatcher. std::any holds a Collision2D by value, and a receiver has to ask for that
    // exact type.
    c->Owner().SendMessage("OnCollisionEnter2D", std::any(collision));
  }
};

TEST_F(Controllers, APressOnASleepingOrRunningControllerIsIgnored) {
  auto* tap = AddController<ClickActionController>("Tap", 0);
  auto* collider = tap->Owner().AddComponent<engine::BoxCollider2D>();
  HeldAction* held = tap->Owner().AddComponent<HeldAction>();
  AddController("Later", 1);
  tap->SetIsAwake(false);
  EXPECT_FALSE(collider->Enabled()) << "a sleeping controller cannot be touched";
  Press(tap);
  EXPECT_FALSE(tap->Started());

  // Init() wakes the tap controller, which turns its collider back on; the same press that was
  // dropped before now starts a run.
  logic->Init();
  EXPECT_TRUE(collider->Enabled());
  Press(tap);
  EXPECT_TRUE(tap->Started());
  Press(tap);
  EXPECT_EQ(Count("Actions already started"), 0) << "a running controller does not even try";
  EXPECT_EQ(held->effects, 1);
}

TEST_F(Controllers, ARunTakesTheActiveSubtreeInHierarchyOrderAndNestedControllersActions) {
  HintProbe* outer = AddController("Outer", 0);
  HeldAction* own = outer->Owner().AddComponent<HeldAction>();
  engine::SceneObject* child = Child("Child", &outer->Owner());
  HeldAction* below = child->AddComponent<HeldAction>();
  HintProbe* nested = AddController("Nested", 0, &outer->Owner());
  HeldAction* nestedAction = nested->Owner().AddComponent<HeldAction>();
  engine::SceneObject* hidden = Child("Hidden", &outer->Owner());
  HeldAction* hiddenAction = hidden->AddComponent<HeldAction>();
  hidden->SetActive(false);
  Frames(1);
  EXPECT_FALSE(own->Enabled()) << "actions wait disabled for a run";
  EXPECT_FALSE(below->Enabled());
  EXPECT_TRUE(hiddenAction->Enabled()) << "actions on hidden objects are left alone";

  outer->Trigger();
  // Three actions run: the controller's own, the child's and the nested controller's. The run ends
  // only when the last is released, so with two released Started still holds.
  EXPECT_EQ(outer->ActiveActionCount(), 3u);
  EXPECT_EQ(own->effects + below->effects + nestedAction->effects, 3);
  EXPECT_EQ(hiddenAction->effects, 0);
  for (HeldAction* a : {own, nestedAction}) a->Release();
  EXPECT_TRUE(outer->Started());
  below->Release();
  EXPECT_FALSE(outer->Started());
}

TEST_F(Controllers, StartingARunningControllerLogsAndLeavesTheRun) {
  HintProbe* c = AddController("Busy", ActionControllerBase::PermanentOrder);
  HeldAction* held = c->Owner().AddComponent<HeldAction>();
  c->Trigger();
  c->Trigger();
  EXPECT_EQ(Count("Actions already started"), 1);
  EXPECT_EQ(held->effects, 1);
  EXPECT_EQ(c->ActiveActionCount(), 1u);
}

TEST_F(Controllers, ClickHintMovesTheHintObjectOntoTheControllerAndPlaysTheTapHint) {
  // Supplies Anim/Hint for the load below. Idle is the default state, so finding the animator in
  // Notify_Click shows that ShowNotify played it.
  animtest::TempContent content;
  content.Write("Anim/Hint", R"({"clips": [{"name": "Pulse", "length": 1, "loop": true, "curves": []}],
    "layers": [{"name": "Base", "defaultState": "Idle",
                "states": [{"name": "Idle"}, {"name": "Notify_Click", "clip": "Pulse"}]}]})");
  engine::SceneObject* hint = engine::SceneObject::Create("Hint");
  auto* animator = hint->AddComponent<engine::Animator>();
  animator->SetController(engine::Resources::Load<engine::AnimatorController>("Anim/Hint"));
  auto* tap = AddController<ClickActionController>("Door", 0);
  tap->GetTransform().SetPosition({2, -1, 0});
  EXPECT_TRUE(tap->HasNotify());
  tap->ShowNotify(animator);
  EXPECT_EQ(hint->GetTransform().Position(), (engine::Vector3{2, -1, 0}));
  EXPECT_TRUE(animator->IsInState("Notify_Click"));
  EXPECT_EQ(Count("ShowNotify = Door"), 1);
}

TEST_F(Controllers, CollideFiltersByBodyAndSpeed) {
  engine::SceneObject* ball = Child("Ball");
  auto* ballCollider = ball->AddComponent<engine::BoxCollider2D>();
  auto* stranger = Child("Stranger")->AddComponent<engine::BoxCollider2D>();
  // Speed is the length of the relative velocity: (1.2, 1.6) gives sqrt(1.44 + 2.56) = 2 and
  // passes a force of 2, while (1.2, 1.5) gives about 1.92 and does not. A listed body with no
  // force set needs no speed at all.
  struct Case {
    float force;
    bool listBall;
    engine::Collider2D* other;
    engine::Vector2 velocity;
    bool fires;
  } cases[] = {
      {0, false, stranger, {0, 0}, true},      // empty list and no force: any collision
      {2, false, stranger, {1.2f, 1.6f}, true},  // speed exactly 2
      {2, false, stranger, {1.2f, 1.5f}, false},
      {0, true, stranger, {5, 0}, false},      // not a listed body
      {0, true, ballCollider, {0, 0}, true},
  };
  int i = 0;
  for (const Case& k : cases) {
    auto* c = AddController<CollideActionController>("Collide" + std::to_string(i), ActionControllerBase::PermanentOrder);
    c->Owner().AddComponent<HeldAction>();
    SetField<CollideActionController>(c, "_force", k.force);
    if (k.listBall) SetField<CollideActionController>(c, "_colliders", nlohmann::json::array({{{"object", "Logic/Ball"}}}));
    Collide(c, k.other, k.velocity);
    EXPECT_EQ(c->Started(), k.fires) << "case " << i;
    ++i;
  }
}

TEST_F(Controllers, ACollisionOnAnotherObjectIsRelayedByTheDispatcher) {
  auto* c = AddController<CollideActionController>("Target", ActionControllerBase::PermanentOrder);
  c->Owner().AddComponent<HeldAction>();
  engine::SceneObject* body = Child("Body");
  auto* dispatcher = body->AddComponent<CollideDispatcher>();
  auto* other = Child("Other")->AddComponent<engine::BoxCollider2D>();
  // The collision is sent to Body, not to Target, so only the dispatcher can carry it over.
  Collide(dispatcher, other, {1, 0});
  EXPECT_FALSE(c->Started()) << "no target set yet";
  SetField<CollideDispatcher>(dispatcher, "_target", {{"object", "Logic/Target"}});
  Collide(dispatcher, other, {1, 0});
  EXPECT_TRUE(c->Started());
}

// An empty list means the opposite here of what it means for collisions: there any body fires,
// here none does.
TEST_F(Controllers, TriggerFiresOnlyForListedColliders) {
  auto* never = AddController<TriggerEnterActionController>("Never", ActionControllerBase::PermanentOrder);
  auto* listed = AddController<TriggerEnterActionController>("Listed", ActionControllerBase::PermanentOrder);
  auto* key = Child("Key")->AddComponent<engine::BoxCollider2D>();
  auto* stranger = Child("Stranger")->AddComponent<engine::BoxCollider2D>();
  for (auto* c : {never, listed}) c->Owner().AddComponent<HeldAction>();
  SetField<TriggerEnterActionController>(listed, "_colliders", nlohmann::json::array({{{"object", "Logic/Key"}}}));
  // std::any keeps the static type it is given. Without the cast it would hold a BoxCollider2D*,
  // which any_cast<Collider2D*> does not match.
  for (auto* c : {never, listed}) c->Owner().SendMessage("OnTriggerEnter2D", std::any(static_cast<engine::Collider2D*>(stranger)));
  EXPECT_FALSE(listed->Started());
  for (auto* c : {never, listed}) c->Owner().SendMessage("OnTriggerEnter2D", std::any(static_cast<engine::Collider2D*>(key)));
  EXPECT_FALSE(never->Started()) << "an empty list never fires";
  EXPECT_TRUE(listed->Started());
}

TEST_F(Controllers, DamageFiresOnceItAddsUpAndAgainOnEveryFurtherHit) {
  auto* c = AddController<DamageActionController>("Drum", ActionControllerBase::PermanentOrder);
  HeldAction* held = c->Owner().AddComponent<HeldAction>();
  // The threshold keeps its default. A total of 4 is too little and 4 + 6 = 10 is enough. Each
  // later hit tries to start again: while the run is held that only logs, after Release it starts
  // a new run.
  c->OnDamage(4);
  EXPECT_FALSE(c->Started());
  c->OnDamage(6);
  EXPECT_TRUE(c->Started());
  c->OnDamage(1);
  EXPECT_EQ(Count("Actions already started"), 1);
  held->Release();
  c->OnDamage(1);
  EXPECT_TRUE(c->Started()) << "a permanent one runs again while its damage stays used up";
}

TEST_F(Controllers, WaitOtherStartsInItsFirstAwakeFrameOnceTheOthersAreGone) {
  HintProbe* a = AddController("A", 0);
  auto* wait = AddController<WaitOtherActionController>("Wait", 0);
  auto* empty = AddController<WaitOtherActionController>("EmptyWait", 1);
  HeldAction* waitAction = wait->Owner().AddComponent<HeldAction>();
  empty->Owner().AddComponent<HeldAction>();
  // The null entry must not hold the wait up; A is the only one it waits for.
  SetField<WaitOtherActionController>(wait, "_controllers", nlohmann::json::array({{{"object", "Logic/A"}}, nullptr}));
  logic->Init();
  Frames(3);
  EXPECT_FALSE(wait->Started()) << "A is still there";
  // A was given no action to hold its run open, so one Trigger finishes it. The waiting controller
  // notices this in a later frame, not inside the Trigger call.
  a->Trigger();
  EXPECT_FALSE(wait->Started());
  Frames(1);
  EXPECT_TRUE(wait->Started());
  EXPECT_EQ(wait->State(), WaitOtherActionController::ItemState::WaitForFinish);
  EXPECT_FALSE(empty->Started()) << "asleep until its stage";
  waitAction->Release();
  EXPECT_EQ(logic->CurStageOrder(), 1);
  Frames(1);
  EXPECT_TRUE(empty->Started()) << "an empty list starts in the first awake frame";
}

}  // namespace

namespace {

// The damage and balloon stages' hints: a hand tapping, through the same tap state; a balloon's
// hand rises with it, and a popped balloon offers none.
TEST_F(Controllers, DamageAndBalloonHintsTapWhereTheChildMustTap) {
  animtest::TempContent content;
  content.Write("Anim/Hint", R"({"clips": [{"name": "Pulse", "length": 1, "loop": true, "curves": []}],
    "layers": [{"name": "Base", "defaultState": "Idle",
                "states": [{"name": "Idle"}, {"name": "Notify_Click", "clip": "Pulse"}]}]})");
  engine::SceneObject* hint = engine::SceneObject::Create("Hint");
  auto* animator = hint->AddComponent<engine::Animator>();
  animator->SetController(engine::Resources::Load<engine::AnimatorController>("Anim/Hint"));
  hint->AddComponent<plumwick::TweenObject>();

  auto* damage = AddController<DamageActionController>("Rock", 0);
  damage->GetTransform().SetPosition({-2, 1, 0});
  EXPECT_TRUE(damage->HasNotify());
  damage->ShowNotify(animator);
  EXPECT_EQ(hint->GetTransform().Position(), (engine::Vector3{-2, 1, 0}));
  EXPECT_TRUE(animator->IsInState("Notify_Click"));

  auto* balloon = AddController<ClickActionController>("Balloon", 0);
  balloon->GetTransform().SetPosition({1, -2, 0});
  auto* rising = balloon->Owner().AddComponent<Baloon>();
  if (!engine::Camera::Main()) {  // a balloon's speed follows the view it rises through
    auto* view = engine::SceneObject::Create("View")->AddComponent<engine::Camera>();
    view->SetOrthographicSize(3.6f);
    view->SetMain(true);
  }
  Frames(1);  // the balloon picks its speed
  ASSERT_GT(rising->speed, 0);
  animator->Play("Idle", -1, 0);
  EXPECT_TRUE(balloon->HasNotify());
  balloon->ShowNotify(animator);
  EXPECT_TRUE(animator->IsInState("Notify_Click"));
  const float start = hint->GetTransform().Position().y;
  EXPECT_NEAR(start, balloon->GetTransform().Position().y, 1e-4f);
  for (int i = 0; i < 25; ++i) Frames(1);
  EXPECT_NEAR(hint->GetTransform().Position().y - start, balloon->GetTransform().Position().y - start, 0.02f)
      << "the hand rises with the balloon";
  rising->Pop();
  EXPECT_FALSE(balloon->HasNotify()) << "a popped balloon";
}

}  // namespace
