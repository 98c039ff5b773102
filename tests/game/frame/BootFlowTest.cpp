/*
 * Runs the game from its start scene through the engine's frame loop and checks what the game
 * services, the state switching, the scene loading and the loading screen have done after a given
 * number of frames. Tests boot first where they need a running game, act through the accessors of
 * Game, and advance time only with Frames. Results are read from the active scene, from component
 * state and from the captured log. The log is searched from the start of the test, so order is
 * checked by comparing the indices of first matches.
 */
#include <memory>

#include "GameFixture.h"
#include "engine/anim/Animator.h"
#include "engine/core/Find.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "game/frame/AppStates.h"
#include "game/frame/GameManager.h"
#include "game/frame/StateManager.h"
#include "game/frame/UserPref.h"
#include "game/level/GiftManager.h"

using namespace plumwick;

namespace {

class BootFlow : public GameFixture {
 protected:
  // Three frames are enough to initialize Game and reach the Logo scene. A saved file that the
  // start should read has to be written before this call.
  void Boot() {
    engine.Scenes().LoadSceneNow("Initializing");
    Frames(3);
  }
};

struct CountingState : IState {
  int active = 0, deactive = 0;
  States Type() const override { return States::Dummy; }
  void Active() override { ++active; }
  void Deactive() override { ++deactive; }
  void Update() override {}
  bool InPause() const override { return false; }
};

TEST_F(BootFlow, InitRunsOnceAndCountsTheStartInMemoryOnly) {
  Boot();
  EXPECT_TRUE(Game::Initialized());
  EXPECT_EQ(ActiveScene(), "Logo");
  // Memory holds 1 while the file still says 0, so the file was written before the count was
  // raised and not again afterwards.
  EXPECT_EQ(Game::UserPref()->Data().playCount, 1);
  EXPECT_NE(testing_support::ReadFile(Game::UserPref()->FilePath()).find("\"playCount\":0"), std::string::npos);
  try {
    Game::Init();
    // Reached only if Init did not throw. An exception of another type is not caught below and
    // fails the test too.
    FAIL() << "a second Init must fail";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "Game repository already initialized!");
  }
}

TEST_F(BootFlow, TheStartCountStopsAtItsLargestValue) {
  // 2147483647 is the largest 32-bit signed value, so counting one more start would overflow. The
  // count must stay there instead.
  testing_support::WriteFile(data.Path() / "gameData.json", R"({"playCount":2147483647})");
  Boot();
  EXPECT_EQ(Game::UserPref()->Data().playCount, 2147483647);
}

TEST_F(BootFlow, TheSameStateObjectIsNoSwitchButANewMenuStateIs) {
  Boot();
  auto counting = std::make_shared<CountingState>();
  Game::States()->SetActiveState(counting);
  EXPECT_EQ(counting->active, 1);
  // The log length is the witness here: a switch that is ignored must not add a single line.
  int lines = static_cast<int>(log.size());
  Game::States()->SetActiveState(counting);
  EXPECT_EQ(static_cast<int>(log.size()), lines);
  EXPECT_EQ(counting->active, 1);
  EXPECT_EQ(counting->deactive, 0);

  // A switch is recognized by the identity of the state object, not by its type. That is why a
  // second new MenuState further down is logged as "from Menu to Menu".
  Game::States()->SetActiveState(std::make_shared<MenuState>(false));
  EXPECT_EQ(counting->deactive, 1);
  EXPECT_TRUE(Game::States()->IsMenuState());
  EXPECT_NE(Game::MenuState(), nullptr);
  Frames(4);
  EXPECT_EQ(ActiveScene(), "Menu");
  Game::States()->SetActiveState(std::make_shared<MenuState>(false));
  EXPECT_GE(IndexOf("Switching state from Menu to Menu"), 0);
  EXPECT_EQ(Count("Activate preloader"), 0) << "no loading screen without preloading";
  Frames(4);
  EXPECT_EQ(ActiveScene(), "Menu");
  EXPECT_FALSE(Game::States()->IsSpaceState());
}

TEST_F(BootFlow, ASceneChangeBlocksTheInterfaceAndShowsTheScreenAcrossTheLoad) {
  Boot();
  GameManager* manager = Game::Manager();
  engine::SceneObject* eventSystem = engine::SceneObject::Find("GameManager/EventSystem");
  ASSERT_NE(eventSystem, nullptr);
  // 100 is also the value while nothing is loading; it drops below that only during a load.
  EXPECT_EQ(manager->SceneLoadingProgress(), 100.0f);
  EXPECT_FALSE(manager->IsSceneLoading());

  Game::States()->SetActiveState(std::make_shared<MenuState>(true));
  EXPECT_FALSE(eventSystem->ActiveSelf()) << "input is blocked from the first step";
  EXPECT_GE(IndexOf("Activate preloader Main"), 0);
  PreloaderScreen* screen = manager->Preloader()->ActivePreloader();
  ASSERT_NE(screen, nullptr);
  // The screen object is destroyed before this test ends. The Ref turns false then, while the raw
  // animator pointer may be used only as long as the Ref holds.
  engine::Ref<engine::SceneObject> screenObject = &screen->Owner();
  EXPECT_TRUE(screenObject->ActiveInHierarchy());
  engine::Animator* animator = screenObject->GetComponent<engine::Animator>();
  ASSERT_NE(animator, nullptr);
  EXPECT_TRUE(animator->IsInState("Transition"));

  // 49 frames of 0.02 s make 0.98 s, just short of the transition. Two more make 1.02 s, and the
  // load has begun.
  Frames(49);
  EXPECT_FALSE(manager->IsSceneLoading()) << "the screen's transition (1 s) is still running";
  Frames(2);
  EXPECT_TRUE(manager->IsSceneLoading());
  EXPECT_GE(IndexOf("BeginLoading preloader "), 0);
  EXPECT_LT(manager->SceneLoadingProgress(), 100.0f);
  EXPECT_FALSE(eventSystem->ActiveSelf());
  // A single frame completes the load, gives input back and starts the hide transition.
  Frames(1);
  EXPECT_EQ(ActiveScene(), "Menu");
  EXPECT_TRUE(eventSystem->ActiveSelf());
  EXPECT_FALSE(manager->IsSceneLoading());
  // IndexOf gives -1 for a missing line, so being greater than the index of the begin line proves
  // both presence and order.
  int deactivated = IndexOf("Deactivate preloader ");
  ASSERT_GT(deactivated, IndexOf("BeginLoading preloader "));
  EXPECT_TRUE(screenObject) << "the screen plays its hide transition";
  EXPECT_TRUE(animator->IsInState("HideTransition"));
  // Again 0.98 s, with the screen still there; the next frame completes 1.00 s and removes it.
  Frames(49);
  EXPECT_TRUE(screenObject);
  Frames(1);
  EXPECT_FALSE(screenObject) << "gone one transition time after it was told to go";
}

TEST_F(BootFlow, WithoutAPreloaderTheLoadStartsAfterExactlyOneFrame) {
  Boot();
  Frames(5);
  Game::Manager()->LoadScene(States::Menu, PreloaderType::None);
  EXPECT_FALSE(Game::Manager()->IsSceneLoading());
  Frames(1);
  EXPECT_TRUE(Game::Manager()->IsSceneLoading());
}

TEST_F(BootFlow, AMissingPreloaderIsLoggedAndCostsNoWait) {
  Boot();
  float wait = Game::Manager()->Preloader()->Activate(PreloaderType::None);
  EXPECT_EQ(wait, 0.0f);
  EXPECT_GE(IndexOf("Can't find preloader 'None'"), 0);
  EXPECT_EQ(Game::Manager()->Preloader()->ActivePreloader(), nullptr);
}

TEST_F(BootFlow, ASecondManagerRemovesItself) {
  Boot();
  GameManager* first = Game::Manager();
  engine::SceneObject* other = engine::SceneObject::Create("Other");
  // Adding the component below destroys its owner within the call, so afterwards only this handle
  // may be asked about the object.
  engine::Ref<engine::SceneObject> handle = other;
  other->AddComponent<GameManager>();
  EXPECT_FALSE(handle);
  EXPECT_EQ(Game::Manager(), first);
}

TEST_F(BootFlow, SingletonFindsOneOrComplainsAboutTwoOrMakesItsOwn) {
  // Made: persistent, named after the full type, under "Temp".
  engine::SceneObject* temp = engine::SceneObject::Create("Temp");
  GiftManager* made = Singleton<GiftManager>::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Owner().Name(), "(singleton) plumwick.GiftManager");
  EXPECT_EQ(made->GetTransform().Parent(), &temp->GetTransform());
  EXPECT_EQ(Singleton<GiftManager>::Instance(), made);
  EXPECT_EQ(made->GetOpenedPuzzleCount(true), 10);
  EXPECT_EQ(made->GetOpenedPuzzleCount(false), 23);
  EXPECT_TRUE(made->IsLevelOpen(17));

  // Destroyed: none from then on, with a warning.
  engine::DestroyImmediate(&made->Owner());
  EXPECT_EQ(Singleton<GiftManager>::Instance(), nullptr);
  EXPECT_GE(IndexOf("[Singleton] Instance 'plumwick.GiftManager' already destroyed on application quit."), 0);

  // Two in the scenes: the error, and the first one found.
  Singleton<GiftManager>::ResetForTests();
  GiftManager* a = engine::SceneObject::Create("A")->AddComponent<GiftManager>();
  engine::SceneObject::Create("B")->AddComponent<GiftManager>();
  EXPECT_EQ(Singleton<GiftManager>::Instance(), a);
  EXPECT_GE(IndexOf("[Singleton] Something went really wrong  - there should never be more than 1 singleton!"), 0);
}

}  // namespace
