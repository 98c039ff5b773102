#include <string>
#include <vector>

#include "engine/physics/BoxCollider2D.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/frame/EventManager.h"
#include "game/frame/Scope.h"
#include "game/input/InputHit.h"
#include "game/input/InputManager.h"
#include "tests/game/frame/GameFixture.h"

using namespace plumwick;

namespace {

// Holds names rather than pointers, so an entry stays readable after its object has been
// destroyed.
struct Heard {
  std::string key;
  std::string object;   // the event's Object
  std::string clicked;  // the record's clickedObject
};

class InputManagerTest : public GameFixture {
 protected:
  InputManagerTest() {
    // Input state is static and outlives the engine of a single test, so it is cleared both here
    // and in the destructor.
    engine::Input::Reset();
    engine::InputSystem::Install();
    engine.Scenes().LoadSceneNow("Initializing");
    Frames(5);  // the boot moves on to the logo scene; the test's objects live there
    engine::SceneObject* rig = engine::SceneObject::Create("Rig");
    rig->GetTransform().SetLocalPosition({0, 0, -10});
    // A size of 3.6 is half the visible height: 7.2 units over 720 pixels gives the 100 pixels a
    // unit that Screen relies on.
    rig->AddComponent<engine::Camera>()->SetOrthographicSize(3.6f);
    rig->AddComponent<InputManager>();
    // Keeps the camera and the manager alive if the scene changes during a test.
    rig->MarkPersistent();
    using EventSystem::EventHandler;
    Game::Events()->Register(kOnInputDown, EventHandler::Of(this, &InputManagerTest::OnDown), EventSystem::Scope::INPUT);
    Game::Events()->Register(kOnInputUp, EventHandler::Of(this, &InputManagerTest::OnUp), EventSystem::Scope::INPUT);
    Game::Events()->Register(kOnInputClick, EventHandler::Of(this, &InputManagerTest::OnClick), EventSystem::Scope::INPUT);
    Frames(1);
  }
  ~InputManagerTest() override { engine::Input::Reset(); }

  void OnDown(engine::Object*, EventSystem::EventArgs* args) { Note(kOnInputDown, args); }
  void OnUp(engine::Object*, EventSystem::EventArgs* args) { Note(kOnInputUp, args); }
  void OnClick(engine::Object*, EventSystem::EventArgs* args) { Note(kOnInputClick, args); }
  void Note(const std::string& key, EventSystem::EventArgs* args) {
    auto* input = dynamic_cast<InputEventArgs*>(args);
    // Both pointers are null for a touch on empty space, which is noted as "-". They can also
    // differ, because the object belongs to the press and clickedObject to the position of the
    // touch.
    heard.push_back({key, input->Object ? input->Object->Name() : "-",
                     input->InputHit.clickedObject ? input->InputHit.clickedObject->Name() : "-"});
  }

  // A touchable object at world (x, y), 2 units wide, drawn or not.
  engine::SceneObject* Touchable(const char* name, float x, float y, bool trigger = true, int order = -1) {
    engine::SceneObject* o = engine::SceneObject::Create(name);
    o->GetTransform().SetLocalPosition({x, y, 0});
    auto* box = o->AddComponent<engine::BoxCollider2D>();
    box->SetSize({2, 2});
    box->SetIsTrigger(trigger);
    // The default order of -1 adds no renderer, giving an object that can be touched but is not
    // drawn.
    if (order >= 0) o->AddComponent<engine::SpriteRenderer>()->SetSortingOrder(order);
    return o;
  }

  // Screen pixels of a world point (1280 x 720 screen, 100 pixels a unit).
  static engine::Vector2 Screen(float x, float y) { return {640 + x * 100, 360 + y * 100}; }

  void Press(engine::Vector2 p) { engine::Input::Queue({0, p, engine::FingerAction::Down}); }
  void MoveTo(engine::Vector2 p) { engine::Input::Queue({0, p, engine::FingerAction::Move}); }
  void Lift(engine::Vector2 p) { engine::Input::Queue({0, p, engine::FingerAction::Up}); }
  // Leaves out the clicked object, so a test that cares about it reads the heard entry itself.
  std::vector<std::string> Keys() const {
    std::vector<std::string> k;
    for (const Heard& h : heard) k.push_back(h.key + ":" + h.object);
    return k;
  }

  std::vector<Heard> heard;
};

using Lines = std::vector<std::string>;

TEST_F(InputManagerTest, ATapOnATriggerIsDownUpAndClick) {
  Touchable("Balloon", 0, 0);
  Press(Screen(0, 0));
  Frames(2);
  // A drift of 0.1 units is 10 pixels, and the press lasts two frames or 0.04 s, so both stay
  // within what counts as a click.
  Lift(Screen(0.1f, 0));
  Frames(2);
  EXPECT_EQ(Keys(), (Lines{"OnInputDown:Balloon", "OnInputUp:Balloon", "OnInputClick:Balloon"}));
}

TEST_F(InputManagerTest, ALongOrMovedPressIsNoClick) {
  Touchable("Balloon", 0, 0);
  Press(Screen(0, 0));
  Frames(20);  // 0.4 s: not below the limit
  Lift(Screen(0, 0));
  Frames(2);
  // This press lasts only 0.04 s, so time cannot reject it and the distance has to.
  Press(Screen(0, 0));
  Frames(1);
  MoveTo(Screen(0.5f, 0));  // 50 pixels by the last down frame
  Frames(1);
  Lift(Screen(0.5f, 0));
  Frames(2);
  EXPECT_EQ(Keys(), (Lines{"OnInputDown:Balloon", "OnInputUp:Balloon", "OnInputDown:Balloon", "OnInputUp:Balloon"}));
}

TEST_F(InputManagerTest, APressOnEmptySpaceReachesNobodyEvenIfItEndsOnAnObject) {
  Touchable("Balloon", 0, 0);
  Press(Screen(4, 2));
  Frames(1);
  MoveTo(Screen(0, 0));
  Frames(1);
  Lift(Screen(0, 0));
  Frames(2);
  // An event goes to the object under the press, not the one under the release, so both carry no
  // object and no click follows.
  EXPECT_EQ(Keys(), (Lines{"OnInputDown:-", "OnInputUp:-"}));
  EXPECT_EQ(heard[1].clicked, "Balloon") << "the record names what is under the release";
}

TEST_F(InputManagerTest, TheFrontmostTriggerWinsAndSolidsNeverHideIt) {
  Touchable("Low", 0, 0, true, 1);
  Touchable("High", 0.5f, 0, true, 5);
  Touchable("Undrawn", 0.2f, 0, true);
  Touchable("Wall", 0.3f, 0, false, 9);
  InputManager* manager = engine::SceneObject::Find("Rig")->GetComponent<InputManager>();
  auto nameHit = [&](engine::Vector2 at) -> std::string {
    engine::SceneObject* hit = manager->GetFrontmostRaycastHit(at);
    return hit ? hit->Name() : "(nothing)";
  };
  EXPECT_EQ(nameHit(Screen(0.3f, 0)), "High");
  EXPECT_EQ(nameHit(Screen(-0.8f, 0)), "Low") << "drawn beats undrawn";
  EXPECT_EQ(manager->GetFrontmostRaycastHit(Screen(4, 3)), nullptr);
}

TEST_F(InputManagerTest, ADestroyedPressedObjectGetsNoUpAndNoClick) {
  engine::SceneObject* balloon = Touchable("Balloon", 0, 0);
  Press(Screen(0, 0));
  Frames(2);
  // Destroyed between press and release, so the manager must not hand out its old pointer. The up
  // event is still published, but without an object.
  engine::DestroyImmediate(balloon);
  Lift(Screen(0, 0));
  Frames(2);
  EXPECT_EQ(Keys(), (Lines{"OnInputDown:Balloon", "OnInputUp:-"}));
}

TEST_F(InputManagerTest, APressThatBeganOverTheInterfaceIsNoClickEvenRightAfterStartUp) {
  ASSERT_LT(engine::Time::RealtimeSinceStartup(), 0.2f) << "the tap below ends within 0.4 s of start-up";
  Touchable("Balloon", 0, 0);
  if (!engine::PointerEventSystem::Current()) engine::SceneObject::Create("EventSystem")->AddComponent<engine::PointerEventSystem>();
  engine::SceneObject* canvas = engine::SceneObject::Create("Panel");
  canvas->AddComponent<engine::Canvas>()->UpdateLayout(1280, 720);
  engine::SceneObject* cover = engine::SceneObject::Create("Cover");
  engine::RectTransform& rect = engine::RectTransform::Ensure(*cover);
  rect.SetParent(&canvas->GetTransform(), false);
  rect.SetAnchorMin({0, 0});
  rect.SetAnchorMax({1, 1});
  rect.SetSizeDelta({0, 0});
  cover->AddComponent<engine::UiImage>();
  Press(Screen(0, 0));
  Frames(2);
  Lift(Screen(0, 0));
  Frames(2);
  EXPECT_EQ(Keys(), (Lines{"OnInputUp:Balloon"}));
}

TEST_F(InputManagerTest, TouchIndicesBeyondTheHandledOnesAreAnError) {
  // Valid indices run from 0 to touchCount - 1, so this tries the values just outside both ends
  // and one far beyond.
  for (int32_t id : {-1, InputManager::touchCount, 10})
    EXPECT_THROW(InputManager::GetTouchPosition(id), std::out_of_range) << id;
}

TEST_F(InputManagerTest, TheLastTouchPositionIsKeptAfterRelease) {
  Press({300, 200});
  Frames(1);
  EXPECT_TRUE(InputManager::GetTouchDown(0));
  Lift({310, 205});
  Frames(2);
  EXPECT_FALSE(InputManager::GetTouchDown(0));
  // The position is that of the lift, (310, 205), not of the press.
  EXPECT_EQ(InputManager::GetTouchPosition(0), (engine::Vector3{310, 205, 0}));
}

}  // namespace
