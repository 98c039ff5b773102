#include <gtest/gtest.h>
#include <unistd.h>

#include "RunGame.h"

namespace {

// Scripted touches drive the real executable as a finger would: a tap on a touchable object
// becomes its three input messages, and a press on an interface button clicks it.
TEST(ScriptedTouch, TouchesBecomeInputMessagesAndButtonClicks) {
  e2e::TempDir data("touch");
  auto run = e2e::RunGame({"--headless", "--fixed-dt", "0.02", "--frames", "40", "--data-dir", data.path.string(),
                           "--content", PLUMWICK_TEST_CONTENT, "--scene", "InputCheck", "--script",
                           std::string(PLUMWICK_TEST_CONTENT) + "/scripts/InputCheck.json"});
  ASSERT_EQ(run.exitCode, 0);
  int down = run.Find("[InputLogger] Balloon: OnInputDown at (640, 360)");
  ASSERT_GE(down, 0);
  int up = run.Find("[InputLogger] Balloon: OnInputUp at (642, 361)", down);
  ASSERT_GT(up, down);
  EXPECT_EQ(run.Find("[InputLogger] Balloon: OnInputClick at (642, 361)", up), up + 1);
  EXPECT_EQ(run.Count("[InputLogger] Button: clicked"), 1);
  EXPECT_EQ(run.Count("[InputLogger] Balloon: OnInputDown"), 1)
      << "the press over the button and the press on empty space reach no object";
  EXPECT_EQ(run.Count("[InputLogger] Balloon: OnInputClick"), 1)
      << "a press that began on empty space is no click, even when it ends on the balloon";
}

}  // namespace
