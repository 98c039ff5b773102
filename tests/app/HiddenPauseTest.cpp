// What a hidden window does to the game: a level in play pauses as its pause button pauses it and
// still shows the pause screen when the window is seen again; a level already paused, a menu and
// a level whose interface is not up are left as they are.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "app/HiddenPause.h"
#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Engine.h"
#include "engine/platform/Screen.h"
#include "game/frame/AppStates.h"
#include "game/frame/Game.h"
#include "game/frame/GameManager.h"
#include "game/frame/StateManager.h"
#include "game/frame/UserPref.h"
#include "game/level/IngameUI.h"
#include "game/level/PauseUI.h"
#include "game/level/SpaceRoot.h"
#include "tests/game/frame/GameFixture.h"

using namespace plumwick;

namespace {

constexpr int kTestLevel = 90;  // the small test level: two stages, no puzzle

class HiddenPauseTest : public GameFixture {
 protected:
  HiddenPauseTest() { BootWithTestContent(); }
  ~HiddenPauseTest() override { engine.Shutdown(); }

  // Enters the test level the way the level chooser does and waits for its loading screen to go.
  void Enter() {
    Game::UserPref()->Data().skipPuzzle = true;
    Game::States()->SetActiveState(std::make_shared<GameState>(kTestLevel));
    for (int i = 0; i < 400 && !(Root() && Root()->Level() && !Game::Manager()->IsSceneLoading() &&
                                 !Game::Manager()->Preloader()->ActivePreloader());
         ++i)
      Frames(1);
    ASSERT_NE(Root(), nullptr);
    ASSERT_NE(Root()->Level(), nullptr);
  }
  static SpaceRoot* Root() { return Game::SpaceRoot(); }
  static bool Paused() { return Game::GameState() && Game::GameState()->Paused(); }
  static bool PauseScreenShows() { return Root()->PauseMenu()->Owner().ActiveInHierarchy(); }

  app::HiddenPause hidden;

 private:
};

TEST_F(HiddenPauseTest, ALevelHiddenPausesAndShowsItsPauseScreenWhenSeenAgain) {
  Enter();
  ASSERT_FALSE(Paused());
  hidden.SetHidden(true);
  EXPECT_TRUE(Paused());
  EXPECT_TRUE(PauseScreenShows());
  EXPECT_FALSE(Root()->IngameMenu()->Owner().ActiveInHierarchy());
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f) << "the level's time stands still";
  Frames(10);
  hidden.SetHidden(false);
  Frames(2);
  EXPECT_TRUE(Paused()) << "the child goes on with the pause screen's button";
  EXPECT_TRUE(PauseScreenShows());
  Root()->PauseMenu()->OnUnPause();
  EXPECT_FALSE(Paused());
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST_F(HiddenPauseTest, WhatIsNotALevelInPlayIsLeftAsItIs) {
  // The menu: nothing to pause.
  hidden.SetHidden(true);
  hidden.SetHidden(false);
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
  // A level paused by its button: hiding it again and coming back keeps it paused once, as it was.
  Enter();
  Root()->Pause();
  hidden.SetHidden(true);
  hidden.SetHidden(false);
  EXPECT_TRUE(Paused());
  EXPECT_EQ(Count("[HiddenPause] the level pauses"), 0);
  Root()->PauseMenu()->OnUnPause();
  // Telling it twice acts once.
  hidden.SetHidden(true);
  hidden.SetHidden(true);
  EXPECT_EQ(Count("[HiddenPause] the level pauses"), 1);
}

}  // namespace
