// The level host and the in-game interface in the real game scene: a booted game enters the game
// state for the small test level (two stages, no puzzle unless asked) the way the level chooser
// does, and the tests press the interface's operations as its buttons would.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/Find.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiImage.h"
#include "game/frame/AppStates.h"
#include "game/frame/Game.h"
#include "game/frame/GameManager.h"
#include "game/frame/SaveData.h"
#include "game/frame/StateManager.h"
#include "game/frame/UserPref.h"
#include "game/input/InputManager.h"
#include "game/interactions/ActionControllerBase.h"
#include "game/level/DragPuzzleItem.h"
#include "game/level/IngameUI.h"
#include "game/level/Logic.h"
#include "game/level/PauseUI.h"
#include "game/services/Analytics.h"
#include "tests/game/services/ServicesFixture.h"
#include "game/level/Puzzle.h"
#include "game/level/SpaceRoot.h"
#include "tests/engine/services/TempFolder.h"
#include "tests/game/frame/GameFixture.h"

using namespace plumwick;

namespace {

// Boots the game on test content, enters a level through the state manager and then calls the
// host's and the interface's operations directly. Enter writes the puzzle switch, changes the
// state, runs frames until the level is set up and fills ui, so a test calls it before it touches
// the interface. Time passes in frames of 0.02 s, so timers are checked by running a known number
// of frames. The parameterised fixtures build on the same base and add a table of cases. Several
// tests also read the log, where the position of a line tells the order of events.
constexpr int kTestLevel = 90;
using Status = SaveData::LevelStatus::State;

class LevelHost : public GameFixture {
 protected:
  LevelHost() { BootWithTestContent(); }
  ~LevelHost() override { engine.Shutdown(); }

  // Enters the game state for the test level and waits until the loading screen is gone.
  void Enter(bool skipPuzzle = true) {
    // Written before the state change, so the level's set-up already finds the wanted puzzle mode.
    Game::UserPref()->Data().skipPuzzle = skipPuzzle;
    Game::States()->SetActiveState(std::make_shared<GameState>(kTestLevel));
    // Four things must hold at once: the host exists, it has taken over the level's root, no scene
    // is loading and no loading screen is up. The limit of 400 frames is 8 s of game time.
    for (int i = 0; i < 400 && !(Root() && Root()->Level() && !Game::Manager()->IsSceneLoading() &&
                                 !Game::Manager()->Preloader()->ActivePreloader());
         ++i)
      Frames(1);
    // GoogleTest's ASSERT macros need a function that returns void, so Enter hands the interface
    // over through the ui member instead of returning it.
    ASSERT_NE(Root(), nullptr);
    ASSERT_NE(Root()->Level(), nullptr) << "the level's root was taken over";
    ui = Root()->IngameMenu();
  }
  static SpaceRoot* Root() { return Game::SpaceRoot(); }
  static engine::SceneObject* Object(const std::string& path) { return engine::SceneObject::Find(path); }
  // The cast truncates, so 0.5 is added to round to the nearest frame: 1.9 s gives 95 frames and
  // 2.1 s gives 105, even if the float division lands just below the whole number.
  void Wait(float seconds) { Frames(static_cast<int>(seconds / 0.02f + 0.5f)); }
  // Looks at the state and not at the loaded scene, so it can be asked right after a press,
  // without running a frame.
  bool Left() const { return Game::States()->IsMenuState(); }

  // Null until Enter has found the host.
  IngameUI* ui = nullptr;

 private:
};

TEST_F(LevelHost, TheGameStateLoadsTheSceneBehindTheLoadingScreenAndSetsTheLevelUp) {
  Enter();
  EXPECT_TRUE(Game::States()->IsSpaceState());
  ASSERT_NE(Game::GameState(), nullptr);
  EXPECT_EQ(Game::GameState()->Level(), kTestLevel);
  EXPECT_EQ(Game::CurrentState(), States::Game);
  EXPECT_EQ(Root()->CurrentLevel(), kTestLevel);
  // The level's root now lives in the levels container below the stage logic.
  EXPECT_EQ(Root()->Level()->Parent(), &Object("Logic/Levels")->GetTransform());
  Frames(1);  // the unload started at the take-over is done a frame later
  EXPECT_EQ(engine.Scenes().GetSceneByName("Level90"), nullptr) << "the level's scene is unloaded";
  EXPECT_GE(IndexOf("Switching state from Logo to Game"), 0);
  // IndexOf gives -1 for a line that was not logged, which here proves that no puzzle was loaded.
  EXPECT_EQ(IndexOf("Loading from blueprint puzzle"), -1) << "the puzzle is off";
  // The set-up runs behind the loading screen: it hides only after the advert request.
  EXPECT_LT(IndexOf("Activate preloader Main"), IndexOf("Deactivate preloader"));
  EXPECT_LT(IndexOf("Try to show Ads"), IndexOf("Deactivate preloader")) << "the advert request ends the set-up";
}

TEST_F(LevelHost, WithThePuzzleOffTheLivingPictureStartsAtOnceWithNoPieceDealt) {
  Enter(true);
  EXPECT_FALSE(Root()->PuzzleCamera()->Owner().ActiveSelf());
  EXPECT_FALSE(Root()->PuzzleBackCamera()->Owner().ActiveSelf());
  EXPECT_FALSE(ui->SidePanel()->Owner().ActiveSelf());
  EXPECT_EQ(Root()->Puzzle()->ItemToPlace(), 0);
  EXPECT_EQ(Root()->Puzzle()->FrozenImage(), nullptr);
  EXPECT_TRUE(Root()->Level()->Owner().ActiveSelf());
  // The true argument includes inactive objects. It is needed because the side panel was just
  // found switched off, and a search of active objects could pass without looking at a slot.
  for (DragPuzzleItem* slot : ui->PuzzleItems()->Owner().GetComponentsInChildren<DragPuzzleItem>(true))
    EXPECT_EQ(slot->GetDragged(), nullptr);
  // Stage 0 is awake and the hint timer runs.
  Logic* logic = Root()->Logic();
  EXPECT_EQ(logic->CurStageOrder(), 0);
  // Sun and Cloud tell the stages apart: with the current stage at 0 the first is awake, while the
  // second has to wait.
  auto* sun = Object("Logic/Levels/Level/Sun")->GetComponent<ActionControllerBase>();
  auto* cloud = Object("Logic/Levels/Level/Cloud")->GetComponent<ActionControllerBase>();
  EXPECT_TRUE(sun->IsAwake());
  EXPECT_FALSE(cloud->IsAwake());
  const float before = logic->TimeToNotify();
  Frames(10);
  // Ten frames of 0.02 s take 0.2 s off the countdown; the tolerance absorbs float rounding.
  EXPECT_NEAR(logic->TimeToNotify(), before - 0.2f, 1e-3f);
}

TEST_F(LevelHost, WithThePuzzleOnThePiecesAreDealtOverTheHiddenLevel) {
  // Set before Enter, so the cameras are set up for this screen shape.
  engine::Screen::SetSize(1024, 768);  // a 4:3 screen: the cameras' heights follow their width
  Enter(false);
  EXPECT_TRUE(Root()->PuzzleCamera()->Owner().ActiveSelf());
  EXPECT_TRUE(ui->SidePanel()->Owner().ActiveSelf());
  EXPECT_GT(Root()->Puzzle()->ItemToPlace(), 0);
  EXPECT_FALSE(Root()->Level()->Owner().ActiveSelf());
  EXPECT_LT(IndexOf("Loading from blueprint puzzle"), IndexOf("Try to show Ads")) << "the advert comes over the dealt puzzle";

  // The pieces' camera and the backdrop's camera see exactly the world window of the active one.
  ASSERT_NEAR(Root()->Camera()->OrthographicSize(), 4.8f, 1e-3f);
  for (engine::Camera* other : {Root()->PuzzleCamera(), Root()->PuzzleBackCamera()})
    for (engine::Vector3 world : {engine::Vector3{-6.4f, 4.8f, 0}, engine::Vector3{0.96f, -1.0f, 0}, engine::Vector3{6.0f, -3.5f, 0}}) {
      // Equal screen positions for points spread over the view show that position and scale both
      // agree. One point alone could match by chance with a different zoom.
      const engine::Vector3 a = Root()->Camera()->WorldToScreenPoint(world), b = other->WorldToScreenPoint(world);
      EXPECT_NEAR(a.x, b.x, 0.01f);
      EXPECT_NEAR(a.y, b.y, 0.01f);
    }

  // The host hands over when the board is done.
  Root()->FinishPuzzle();
  EXPECT_TRUE(Root()->Level()->Owner().ActiveSelf());
  EXPECT_FALSE(Root()->PuzzleCamera()->Owner().ActiveSelf());
  EXPECT_TRUE(ui->SidePanel()->Owner().ActiveSelf()) << "the panel slides out instead of vanishing";
  // The panel's animator is given two frames to reach its new state before it is asked for it.
  Frames(2);
  auto* panel = ui->SidePanel()->Owner().GetComponent<engine::Animator>();
  EXPECT_TRUE(panel->IsInState("Out"));
  EXPECT_TRUE(Object("Logic/Levels/Level/Sun")->GetComponent<ActionControllerBase>()->IsAwake());
}

// Follows one pause and resume through everything it touches: the state's flags, the time scale,
// the in-game interface, the pause interface and the host's interaction.
TEST_F(LevelHost, PauseFreezesTimeAndTheHintTimerAndResumeBringsThemBack) {
  Enter();
  Logic* logic = Root()->Logic();
  Root()->Pause();
  EXPECT_TRUE(Game::GameState()->Paused());
  EXPECT_TRUE(Game::GameState()->InPause());
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
  EXPECT_FALSE(ui->Owner().ActiveSelf());
  EXPECT_NE(Object("PauseCanvas"), nullptr) << "the pause interface is shown";
  // The cast gives null for any other type, so this proves which interaction is in force during
  // the pause. After the resume the same check expects the common one.
  EXPECT_NE(dynamic_cast<EmptyInteraction*>(Root()->Interaction()), nullptr);
  const float frozen = logic->TimeToNotify();
  // At normal speed these frames would take 2 s off the hint timer, so the exact comparison that
  // follows would catch even a slow leak.
  Frames(100);
  EXPECT_EQ(logic->TimeToNotify(), frozen) << "the hint timer stands still";

  // Resumes through the pause interface's own operation, so its link to the host is tested too.
  engine::FindObjectOfType<PauseUI>()->OnUnPause();
  EXPECT_FALSE(Game::GameState()->Paused());
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
  EXPECT_TRUE(ui->Owner().ActiveSelf());
  EXPECT_EQ(engine::FindObjectOfType<PauseUI>(), nullptr) << "the pause interface is hidden again";
  EXPECT_NE(dynamic_cast<CommonInteraction*>(Root()->Interaction()), nullptr);
  Frames(5);
  EXPECT_LT(logic->TimeToNotify(), frozen);
}

// The pause has set the time scale to 0. Leaving must set it back to 1, since the scale is global
// and would otherwise stay at 0 outside the level.
TEST_F(LevelHost, LeavingFromThePauseScreenShowsTheLoadingScreenAtFullSpeed) {
  Enter();
  Root()->Pause();
  auto* pause = engine::FindObjectOfType<PauseUI>();
  ASSERT_NE(pause, nullptr);
  pause->OnBack();
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
  EXPECT_TRUE(Left());
  // This way out asks the menu state for the loading screen, unlike the back presses and the final
  // panel's continue, which leave without it.
  EXPECT_TRUE(Game::MenuState()->ShowPreloading());
}

// Two back presses `gap` seconds apart.
struct BackCase {
  float gap;
  bool leaves;
};

class BackGuard : public LevelHost, public ::testing::WithParamInterface<BackCase> {};

// The first press never leaves: it arms the guard and plays the notice. The second press leaves if
// the guard is still armed, otherwise it counts as a new first press.
TEST_P(BackGuard, ASecondPressLeavesOnlyWithinTwoSeconds) {
  Enter();
  ui->OnBack();
  EXPECT_FALSE(Left());
  EXPECT_TRUE(ui->BackEnabled());
  auto* notice = Object("IngameCanvas/PressAgain")->GetComponent<engine::Animator>();
  EXPECT_TRUE(notice->IsInState("PressAgainBack"));
  Wait(GetParam().gap);
  ui->OnBack();
  EXPECT_EQ(Left(), GetParam().leaves);
  if (Left()) {
    EXPECT_FALSE(Game::MenuState()->ShowPreloading()) << "back leaves without the loading screen";
  } else {
    EXPECT_TRUE(ui->BackEnabled()) << "the late press arms the guard again";
    EXPECT_TRUE(notice->IsInState("PressAgainBack"));
  }
}

// The gaps sit just either side of the 2 s limit: 95 frames still leave, 105 frames do not.
INSTANTIATE_TEST_SUITE_P(LevelHost, BackGuard, ::testing::Values(BackCase{1.9f, true}, BackCase{2.1f, false}));

TEST_F(LevelHost, BackFromAZoomedViewReturnsToTheMainCameraWithoutArmingTheGuard) {
  Enter();
  engine::SceneObject* zoomObject = engine::SceneObject::Create("Zoom");
  auto* zoom = zoomObject->AddComponent<engine::Camera>();
  // Starts disabled, so the zoomed camera does not listen for input before the host makes it the
  // active one.
  zoomObject->AddComponent<InputManager>()->SetEnabled(false);
  Root()->ChangeActiveCamera(zoom, false);
  ASSERT_EQ(Root()->Camera(), zoom);
  // This press is used up by the return to the main camera, so it must neither arm the guard nor
  // leave. It takes the next press to arm the guard.
  ui->OnBack();
  EXPECT_EQ(Root()->Camera(), Root()->MainCamera());
  EXPECT_FALSE(zoomObject->ActiveSelf()) << "the zoomed camera is switched off";
  EXPECT_FALSE(ui->BackEnabled());
  EXPECT_FALSE(Left());
  ui->OnBack();
  EXPECT_TRUE(ui->BackEnabled()) << "a further press arms the guard";
  EXPECT_FALSE(Left());
}

// A pause switches the in-game interface off while the guard is armed. If the arming survived
// that, the press 150 frames after the resume would leave the level at once.
TEST_F(LevelHost, APauseInsideTheBackWindowDisarmsTheGuard) {
  Enter();
  ui->OnBack();
  Root()->Pause();
  Frames(2);
  Root()->UnPause();
  Wait(3.0f);
  ui->OnBack();
  EXPECT_FALSE(Left()) << "a press long after the first one only arms the guard";
  EXPECT_TRUE(ui->BackEnabled());
}

// disablePrev is handed to ChangeActiveCamera as it stands. previousRenders is the expected state
// of the old camera and is read only when the two cameras differ.
struct CameraCase {
  const char* name;
  bool disablePrev;
  bool sameCamera;
  bool previousRenders;
};

class ChangeCamera : public LevelHost, public ::testing::WithParamInterface<CameraCase> {};

TEST_P(ChangeCamera, ThePreviousCameraStopsListeningAndMayStopRendering) {
  Enter();
  const CameraCase& c = GetParam();
  engine::Camera* main = Root()->MainCamera();
  // Stays the main camera in the same-camera case, where the camera is previous and next at once.
  engine::Camera* next = main;
  if (!c.sameCamera) {
    engine::SceneObject* object = engine::SceneObject::Create("Zoom");
    next = object->AddComponent<engine::Camera>();
    object->AddComponent<InputManager>()->SetEnabled(false);
  }
  Root()->ChangeActiveCamera(next, c.disablePrev);
  EXPECT_EQ(Root()->Camera(), next);
  // Checked in every case. With the same camera and disablePrev set, the switch must not end with
  // the camera off, as it would if the previous one were disabled last.
  EXPECT_TRUE(next->Owner().ActiveSelf());
  EXPECT_TRUE(next->Owner().GetComponent<InputManager>()->Enabled());
  if (!c.sameCamera) {
    EXPECT_EQ(main->Owner().ActiveSelf(), c.previousRenders);
    // Input goes off on the previous camera whatever disablePrev says; the flag decides only
    // whether its object stays active.
    EXPECT_FALSE(main->Owner().GetComponent<InputManager>()->Enabled());
  }
}

// The last argument turns each case's name into the test's suffix. GoogleTest requires these to be
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(LevelHost, ChangeCamera,
                         ::testing::Values(CameraCase{"KeepsRendering", false, false, true},
                                           CameraCase{"SwitchedOff", true, false, false},
                                           CameraCase{"SameCameraStaysOn", true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelHost, AnEmptyCameraMeansTheMainCamera) {
  Enter();
  engine::SceneObject* object = engine::SceneObject::Create("Zoom");
  // The main camera is switched off first, so the next call has something to bring back. This zoom
  // carries no InputManager, so the switch must also cope with a camera that lacks one.
  Root()->ChangeActiveCamera(object->AddComponent<engine::Camera>(), true);
  Root()->ChangeActiveCamera(nullptr, false);
  EXPECT_EQ(Root()->Camera(), Root()->MainCamera());
  EXPECT_TRUE(Root()->MainCamera()->Owner().GetComponent<InputManager>()->Enabled());
  EXPECT_TRUE(object->ActiveSelf()) << "disablePrev false leaves the zoom rendering";
}

// The final panel records the level; `stored` is the status before, `after` the one it keeps.
struct FinalCase {
  const char* name;
  bool hasStatus;
  SaveData::LevelStatus::State stored;
  SaveData::LevelStatus::State after;
};

class ShowFinal : public LevelHost, public ::testing::WithParamInterface<FinalCase> {};

TEST_P(ShowFinal, RecordsTheLevelSavesAndNamesTheAnimal) {
  Enter();
  SaveData& save = Game::UserPref()->Data();
  if (GetParam().hasStatus) save.levelData.dictionary[kTestLevel] = SaveData::LevelStatus{GetParam().stored};
  Root()->ShowFinal("Cat", nullptr);
  ASSERT_TRUE(save.levelData.dictionary.ContainsKey(kTestLevel));
  EXPECT_EQ(save.levelData.dictionary[kTestLevel].status, GetParam().after);
  const std::string file = testing_support::ReadFile(Game::UserPref()->FilePath());
  EXPECT_NE(file.find("\"keys\":[" + std::to_string(kTestLevel) + "]"), std::string::npos) << file;
  EXPECT_NE(file.find("\"status\":" + std::to_string(static_cast<int>(GetParam().after))), std::string::npos) << file;
  EXPECT_TRUE(Object("FinalBackground") != nullptr && Object("FinalBackground")->ActiveSelf());
  EXPECT_TRUE(ui->Final()->Owner().ActiveSelf());
  EXPECT_EQ(ui->FinalText()->Text(), "Cat");
  ui->OnAnimalClick();  // no voice given: nothing to play, nothing breaks
  ui->OnContinue();
  ui->OnContinue();  // a second tap on the way out
  EXPECT_TRUE(Left());
  EXPECT_FALSE(Game::MenuState()->ShowPreloading());
  ASSERT_NE(Game::Analytics(), nullptr);
  Game::Analytics()->Sink().Flush();
  int finishes = 0;
  for (const auto& line : services_test::AnalyticsLines())
    finishes += line["action"] == "Finish Level + " + std::to_string(kTestLevel);
  EXPECT_EQ(finishes, 1) << "a finished level is logged once";
}

// A first pass becomes JustOpened, while a replay keeps the status it had: Opened must not fall
// back to JustOpened.
INSTANTIATE_TEST_SUITE_P(LevelHost, ShowFinal,
                         ::testing::Values(FinalCase{"FirstPass", false, Status::Closed, Status::JustOpened},
                                           FinalCase{"ReplayKeepsOpened", true, Status::Opened, Status::Opened},
                                           FinalCase{"ReplayKeepsJustOpened", true, Status::JustOpened, Status::JustOpened}),
                         [](const auto& info) { return std::string(info.param.name); });

// On a 10-inch 1280x800 tablet 1 cm is about 60 px: every control of the game scene is at least
// that, in both directions, and shows a picture (no control is a word).
TEST_F(LevelHost, EveryControlIsAFingerWidePicture) {
  // Set before the scene is entered; the layout pass below uses the same size, so one unit of a
  // corner is one pixel of the tablet.
  engine::Screen::SetSize(1280, 800);
  Enter(false);
  Root()->Pause();  // the pause interface's buttons count too
  int controls = 0;
  // Inactive canvases are included, because the pause has just switched the in-game interface off.
  for (engine::Canvas* canvas : engine::FindObjectsOfType<engine::Canvas>(true)) {
    // The developers' console lives on beside the game scene; it is not for children.
    if (!canvas->Owner().GetScene() || canvas->Owner().GetScene()->Name() != "Game") continue;
    // Computes the layout for this size now, so the corners read below do not depend on a frame
    // having run since the pause.
    canvas->UpdateLayout(1280, 800);
    std::vector<engine::SceneObject*> touchable;
    for (engine::Button* b : canvas->Owner().GetComponentsInChildren<engine::Button>(true)) touchable.push_back(&b->Owner());
    for (DragPuzzleItem* d : canvas->Owner().GetComponentsInChildren<DragPuzzleItem>(true)) touchable.push_back(&d->Owner());
    for (engine::SceneObject* control : touchable) {
      ++controls;
      // Corners 0 and 2 are diagonally opposite, so their differences are the control's full width
      // and height.
      const auto corners = engine::RectTransform::Of(*control)->GetWorldCorners();
      EXPECT_GE(corners[2].x - corners[0].x, 60.0f) << control->Name();
      EXPECT_GE(corners[2].y - corners[0].y, 60.0f) << control->Name();
      EXPECT_TRUE(control->GetComponentsInChildren<engine::TextLabel>(true).empty()) << control->Name() << " has a word";
      // Only buttons must show a picture of their own here: slots have no such check, and the
      // animal's button is exempt.
      if (control->GetComponent<engine::Button>() && control->Name() != "AnimalButton") {
        auto* image = control->GetComponent<engine::UiImage>();
        EXPECT_TRUE(image && image->GetTexture()) << control->Name() << " shows no picture";
      }
    }
  }
  // Keeps the loop from passing on an empty or shrunken scene, where few or no controls would be
  // measured.
  EXPECT_GE(controls, 12 + 6) << "12 slots, pause, back, continue, the animal, resume and leave";
}

TEST_F(LevelHost, ALevelWithoutItsSceneLeadsBackToTheMenu) {
  // Enter is not used here, as it waits for a level that was taken over and fails without one.
  Game::States()->SetActiveState(std::make_shared<GameState>(77));
  for (int i = 0; i < 300 && !Left(); ++i) Frames(1);
  EXPECT_TRUE(Left());
  EXPECT_GE(IndexOf("[SpaceRoot] Level 77 cannot be played"), 0);
}

}  // namespace
