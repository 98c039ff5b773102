/*
 * Drives the touch input through a real engine: finger events are queued by hand or loaded from a
 * script, a frame is run, and the touch list is read back. A queued event shows up only once the
 * next RunFrame has taken it in. Input state is static, so the fixture resets it around each test.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/FieldCodec.h"
#include "engine/platform/Input.h"
#include "engine/platform/TouchScript.h"
#include "tests/engine/services/TempFolder.h"

using namespace engine;

namespace {

class InputTest : public ::testing::Test {
 protected:
  // The engine member is built before this body runs, so Install finds it alive.
  InputTest() {
    Input::Reset();
    InputSystem::Install();
  }
  ~InputTest() override { Input::Reset(); }
  Engine engine;
};

TEST_F(InputTest, AFingerGoesThroughItsPhasesFrameByFrame) {
  Input::Queue({0, {10, 20}, FingerAction::Down});
  engine.RunFrame(0.02);
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  engine.RunFrame(0.02);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  Input::Queue({0, {15, 20}, FingerAction::Move});
  engine.RunFrame(0.02);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{5, 0}));
  // The finger lifts one pixel away from its last move, so the Ended touch has to carry the
  // position of the Up event itself.
  Input::Queue({0, {16, 21}, FingerAction::Up});
  engine.RunFrame(0.02);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(0).position, (Vector2{16, 21}));
  engine.RunFrame(0.02);
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_EQ(Input::MousePosition(), (Vector2{16, 21})) << "the last position is kept";
}

TEST_F(InputTest, ADownAndUpInOneFrameStillBeginsThenEnds) {
  Input::Queue({0, {1, 1}, FingerAction::Down});
  // Both events wait for the same frame. The Up is held back to the next one, otherwise a quick
  // tap would never be seen as Began.
  Input::Queue({0, {1, 1}, FingerAction::Up});
  engine.RunFrame(0.02);
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  engine.RunFrame(0.02);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(InputTest, AScriptReplaysByFrameAndByTime) {
  testing_support::TempFolder folder;
  auto file = folder.Path() / "touches.json";
  std::ofstream(file) << R"({"touches": [
      {"frame": 2, "finger": 1, "x": 100, "y": 50, "action": "down"},
      {"time": 0.1, "finger": 1, "x": 120, "y": 50, "action": "up"}]})";
  PlayTouchScript(TouchScript::Load(file));
  engine.RunFrame(0.02);
  EXPECT_EQ(Input::TouchCount(), 0);
  engine.RunFrame(0.02);
  engine.RunFrame(0.02);
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
  // Six frames in all reach 0.12 s, one step past the timed lift.
  for (int i = 0; i < 3; ++i) engine.RunFrame(0.02);
  EXPECT_EQ(Input::TouchCount(), 0) << "lifted at 0.1 s and gone a frame later";
}

TEST_F(InputTest, AFaultyScriptNamesThePlace) {
  testing_support::TempFolder folder;
  auto file = folder.Path() / "bad-touches.json";
  // The entry also leaves out the finger, yet the path reported is that of the unknown action.
  std::ofstream(file) << R"({"touches": [{"frame": 1, "x": 1, "y": 2, "action": "tap"}]})";
  try {
    TouchScript::Load(file);
    FAIL() << "loaded";
  } catch (const SceneFileError& e) {
    EXPECT_EQ(e.Path(), "touches/0/action");
  }
}

}  // namespace
