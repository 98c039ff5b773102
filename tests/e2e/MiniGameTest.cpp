#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "RunGame.h"

using e2e::RunGame;
using e2e::TempDir;

namespace {

// One mini-game test level: what its actions log when it is solved, and the object whose touches
// the level logs.
struct MiniGame {
  int level;
  const char* solved;   // the ActionLog line of the mini-game's run
  const char* touched;  // "[InputLogger] <object>: ..." of the scripted run
};

const MiniGame kMiniGames[] = {
    {91, "[ActionLog] the apple is in the basket", "Apple"},
    {92, "[ActionLog] the mud is gone", "Mud"},
    {93, "[ActionLog] the circles stand upright", "Flower"},
    {94, "[ActionLog] the water flows", "P21"},
    {95, "[ActionLog] a balloon popped", "Red"},
};

std::string PrintCase(const ::testing::TestParamInfo<MiniGame>& info) { return "Level" + std::to_string(info.param.level); }

// A save that starts the living picture at once; the drag is a real drag with no help.
void WriteSave(const TempDir& data) {
  std::ofstream(data.path / "gameData.json") << R"({"skipPuzzle": true, "liteDrag": false, "useMagnet": false})";
}

bool Passed(const TempDir& data, int level) {
  const std::string save = e2e::ReadAll(data.path / "gameData.json");
  return save.find("\"keys\":[" + std::to_string(level) + "]") != std::string::npos &&
         save.find("\"values\":[{\"status\":1}]") != std::string::npos;
}

// Level `level` from a fresh save in `data`, with the extra flags.
e2e::GameRun Play(const TempDir& data, int level, int frames, const std::vector<std::string>& extra) {
  WriteSave(data);
  std::vector<std::string> args = {"--headless", "--fixed-dt", "0.02", "--frames", std::to_string(frames),
                                   "--seed", "7", "--no-ads", "--data-dir", data.path.string(),
                                   "--content", PLUMWICK_TEST_CONTENT, "--level", std::to_string(level)};
  args.insert(args.end(), extra.begin(), extra.end());
  return RunGame(args, "LANG=C SDL_AUDIODRIVER=dummy");
}

class MiniGameRun : public ::testing::TestWithParam<MiniGame> {};

// The autoplayer solves the mini-game through the touch queue, the duck is revealed, and the
// level is recorded as passed once the run is back in the menu.
TEST_P(MiniGameRun, TheAutoplayerSolvesIt) {
  const MiniGame& game = GetParam();
  TempDir data("minigame-auto-" + std::to_string(game.level));
  auto run = Play(data, game.level, 6000, {"--autoplay"});
  ASSERT_EQ(run.exitCode, 0) << "the autoplayer could not finish level " << game.level;
  const int stage0 = run.Find("stage 0: play");
  ASSERT_GE(stage0, 0);
  const int solved = run.Find(game.solved, stage0);
  ASSERT_GT(solved, stage0);
  const int duck = run.Find("[ActionLog] the duck comes", solved);
  EXPECT_GT(duck, solved);
  EXPECT_GT(run.Find("the final panel shows \"Duck\"", duck), duck);
  EXPECT_GE(run.Find("level " + std::to_string(game.level) + " finished"), 0);
  EXPECT_TRUE(Passed(data, game.level));
}

// A hand-written script plays it wrong first (a drop short of the basket, a stroke beside the
// mud, a turn of the upright circle or of the right pipe, a tap on the empty sky) and then right;
// the actions run only after the right part, and only once.
TEST_P(MiniGameRun, AScriptThatPlaysItWrongFirstAndThenRight) {
  const MiniGame& game = GetParam();
  TempDir data("minigame-script-" + std::to_string(game.level));
  const std::string script = std::string(PLUMWICK_TEST_CONTENT) + "/scripts/Level" + std::to_string(game.level) + ".json";
  auto run = Play(data, game.level, 1100, {"--script", script});
  ASSERT_EQ(run.exitCode, 0);
  const std::string touched = std::string("[InputLogger] ") + game.touched + ": OnInputDown";
  const int firstTouch = run.Find(touched);
  ASSERT_GE(firstTouch, 0);
  const int solved = run.Find(game.solved);
  ASSERT_GE(solved, 0);
  switch (game.level) {
    case 91:  // the drop short of the basket ran nothing; the second drag did
      EXPECT_GT(solved, run.Find("[InputLogger] Apple: OnInputUp at (940, 235)"));
      EXPECT_LT(run.Find("[InputLogger] Apple: OnInputUp at (700, 300)"), run.Find(touched, firstTouch + 1));
      EXPECT_EQ(run.Count(game.solved), 1);
      break;
    case 92:  // the stroke beside the mud reached nothing: one press on the mud, at the right place
      EXPECT_EQ(run.Count(touched), 1);
      EXPECT_GE(run.Find("[InputLogger] Mud: OnInputDown at (590, 250)"), 0);
      EXPECT_GT(solved, firstTouch);
      break;
    case 93:  // the wrong turn of the flower costs three more: four taps on it before it is solved
    case 94:  // the same with the outlet pipe
      EXPECT_EQ(run.Count(touched), 4);
      EXPECT_GT(solved, run.Find(touched, run.Find(touched, run.Find(touched, firstTouch + 1) + 1) + 1));
      EXPECT_EQ(run.Count(game.solved), 1);
      break;
    case 95:  // the sky tap popped nothing; the red balloon tapped twice popped once
      EXPECT_EQ(run.Count(game.solved), 3);
      EXPECT_EQ(run.Count("[InputLogger] Red: OnInputDown"), 2);
      break;
  }
  EXPECT_GT(run.Find("[ActionLog] the duck comes"), solved);
  EXPECT_TRUE(Passed(data, game.level));
}

INSTANTIATE_TEST_SUITE_P(MiniGames, MiniGameRun, ::testing::ValuesIn(kMiniGames), PrintCase);

// Level 2 uses every mini-game in turn: from the dealt puzzle through the apple, the mud, the barn
// windows and the pipes to the duck, played by the autoplayer with the game's own save defaults.
TEST(MiniGameLevel, TheAutoplayerPlaysLevel2FromThePuzzleToTheDuck) {
  TempDir data("minigame-level2");
  auto run = RunGame({"--headless", "--fixed-dt", "0.02", "--frames", "12000", "--seed", "11", "--no-ads",
                      "--data-dir", data.path.string(), "--level", "2", "--autoplay"},
                     "LANG=C SDL_AUDIODRIVER=dummy");
  ASSERT_EQ(run.exitCode, 0);
  int at = run.Find("level 2: the puzzle is dealt");
  ASSERT_GE(at, 0);
  for (const char* step : {"(DragActionController)", "(DirtActionController)", "(RotateCirclesController)",
                           "(WaterAndPipesController)", "\"PondTap\" (ClickActionController)",
                           "the final panel shows \"Duck\"", "level 2 finished"}) {
    const int found = run.Find(step, at);
    ASSERT_GT(found, at) << "missing, or out of order: " << step;
    at = found;
  }
  EXPECT_NE(e2e::ReadAll(data.path / "gameData.json").find("\"keys\":[2]"), std::string::npos);
}

}  // namespace
