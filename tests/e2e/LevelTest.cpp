// A level from the boot to the menu in the real executable, played by the autoplayer through the
// touch queue: the puzzle (every piece dragged), the stages, the final panel with the animal's
// name in the device language, continue, the menu, and the save file. Level 1 is the game's own;
// the small test levels of tests/content (90: two stages, 80: a controller no finger can reach)
// pin down what does not depend on a real level's content.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "RunGame.h"

using e2e::RunGame;
using e2e::TempDir;

namespace {

const std::string kTestContent = PLUMWICK_TEST_CONTENT;

// The game's own content for level 1, the test content for the test levels.
std::vector<std::string> LevelArgs(const TempDir& data, int level, int seed, int frames = 8000) {
  std::vector<std::string> args{"--headless", "--fixed-dt", "0.02", "--frames", std::to_string(frames),
                                "--data-dir", data.path.string(), "--no-ads", "--level", std::to_string(level),
                                "--autoplay", "--seed", std::to_string(seed)};
  if (level != 1) args.insert(args.end(), {"--content", kTestContent});
  return args;
}

// The stages the run played, in the order it entered them.
std::vector<int> StagesEntered(const e2e::GameRun& run, int level) {
  std::vector<int> stages;
  const std::regex stage("level " + std::to_string(level) + ": stage (\\d+)$");
  for (const std::string& line : run.lines) {
    std::smatch m;
    if (std::regex_search(line, m, stage)) stages.push_back(std::stoi(m[1]));
  }
  return stages;
}

// Each line after the one before.
void ExpectInOrder(const e2e::GameRun& run, const std::vector<std::string>& lines) {
  int at = 0;
  for (const std::string& line : lines) {
    const int found = run.Find(line, at);
    ASSERT_GE(found, 0) << "missing, or out of order: " << line;
    at = found + 1;
  }
}

int DealtPieces(const e2e::GameRun& run) {
  const int line = run.Find("the puzzle is dealt, ");
  if (line < 0) return -1;
  std::smatch m;
  std::regex_search(run.lines[line], m, std::regex("dealt, (\\d+) pieces"));
  return m.empty() ? -1 : std::stoi(m[1]);
}

void WriteSave(const TempDir& data, bool skipPuzzle) {
  std::ofstream out(data.path / "gameData.json", std::ios::binary);
  out << R"({"useMagnet":true,"liteDrag":true,"skipPuzzle":)" << (skipPuzzle ? "true" : "false")
      << R"(,"smallPuzzle":false,"rateUsShow":false,"rateUsClicked":false,"playCount":3,"giftProgress":0,)"
      << R"("puzzleIndex":0,"smallPuzzleIndex":-1,"curLang":0,"levelRectPosition":0.0,"levelData":{"keys":[],"values":[]}})";
}

class LevelRun : public ::testing::TestWithParam<int> {};

TEST_P(LevelRun, FromTheBootThroughThePuzzleAndTheStagesBackToTheMenu) {
  TempDir data("level-" + std::to_string(GetParam()));
  auto run = RunGame(LevelArgs(data, 1, GetParam()));
  ASSERT_EQ(run.exitCode, 0) << run.lines.back();
  ExpectInOrder(run, {"Switching state from Logo to Menu", "[LevelShortcut] Starting level 1 from the menu",
                      "Switching state from Menu to Game", "Activate preloader Main", "Loading from blueprint puzzle - SmallPuzzles/",
                      "Deactivate preloader ", "the puzzle is dealt", "drag the piece of slot", "the picture is assembled",
                      "level 1: stage 0", "stage 0: play ", "the final panel shows \"Cat\"", "tap the animal",
                      "press continue", "Switching state from Game to Menu", "level 1 finished",
                      "Stopped in scene \"Menu\""});
  // The stages came one after another from 0, each entered once.
  const std::vector<int> stages = StagesEntered(run, 1);
  ASSERT_GE(stages.size(), 3u);
  for (size_t i = 0; i < stages.size(); ++i) EXPECT_EQ(stages[i], static_cast<int>(i));
  const int pieces = DealtPieces(run);
  ASSERT_GT(pieces, 0);
  // Every piece went in by a drag of its own: no drop missed, none was placed another way.
  EXPECT_EQ(run.Count("drag the piece of slot"), pieces);
  EXPECT_EQ(run.Count("OnBeginDrag"), pieces);
  EXPECT_NE(run.Find(std::to_string(pieces) + " pieces dragged"), -1);
  // Leaving from the final panel skips the loading screen.
  EXPECT_EQ(run.Find("Activate preloader Main", run.Find("press continue")), -1);
  const std::string save = e2e::ReadAll(data.path / "gameData.json");
  EXPECT_NE(save.find(R"("levelRectPosition":1.0)"), std::string::npos) << save;
  EXPECT_NE(save.find(R"("levelData":{"keys":[1],"values":[{"status":1}]})"), std::string::npos) << save;
}

INSTANTIATE_TEST_SUITE_P(Seeds, LevelRun, ::testing::Values(3, 17, 2024));

TEST(LevelRun, TheAnimalIsNamedInTheDeviceLanguage) {
  TempDir data("level-french");
  std::vector<std::string> args = LevelArgs(data, 1, 5);
  args.insert(args.end(), {"--language", "French"});
  auto run = RunGame(args);
  ASSERT_EQ(run.exitCode, 0) << run.lines.back();
  EXPECT_NE(run.Find("the final panel shows \"Chat\""), -1);
}

TEST(LevelRun, WithThePuzzleSwitchedOffTheLivingPictureStartsAtOnce) {
  TempDir data("level-skip");
  WriteSave(data, true);
  auto run = RunGame(LevelArgs(data, 1, 3));
  ASSERT_EQ(run.exitCode, 0) << run.lines.back();
  EXPECT_NE(run.Find("level 1: no puzzle, the living picture starts"), -1);
  EXPECT_EQ(run.Find("Loading from blueprint puzzle"), -1) << "no pack is loaded";
  EXPECT_EQ(run.Count("drag the piece"), 0);
  EXPECT_EQ(run.Count("OnBeginDrag"), 0);
  EXPECT_EQ(run.Find("Activate preloader Fade"), -1) << "no puzzle finish";
  ExpectInOrder(run, {"level 1: stage 0", "stage 0: play ", "the final panel shows \"Cat\"", "level 1 finished"});
  EXPECT_NE(e2e::ReadAll(data.path / "gameData.json").find(R"("keys":[1])"), std::string::npos);
}

TEST(LevelRun, ATestLevelOfTwoStagesPlaysItsControllersInStageOrder) {
  TempDir data("level-90");
  auto run = RunGame(LevelArgs(data, 90, 3));
  ASSERT_EQ(run.exitCode, 0) << run.lines.back();
  ExpectInOrder(run, {"level 90: stage 0", "stage 0: play \"Sun\"", "level 90: stage 1", "stage 1: play \"Cloud\"",
                      "the final panel shows \"Cat\"", "level 90 finished"});
  EXPECT_EQ(run.Count("play \""), 2) << "each controller needed one tap";
}

TEST(LevelRun, ALevelThatCannotBeFinishedFailsLoudlyNamingLevelStageAndController) {
  TempDir data("level-stuck");
  WriteSave(data, true);
  // Its only controller has no collider: no finger can ever reach it.
  auto run = RunGame(LevelArgs(data, 80, 3, 8000));
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.Find("[Autoplayer] FAILED: level 80 cannot be finished: stage 0, controller \"Stuck\" "
                     "(ClickActionController)"),
            -1);
  EXPECT_EQ(e2e::ReadAll(data.path / "gameData.json").find(R"("keys":[80])"), std::string::npos);
}

TEST(LevelRun, AnAutoplayCutShortByTheFrameLimitIsAFailure) {
  TempDir data("level-short");
  auto run = RunGame(LevelArgs(data, 90, 3, 600));
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.Find("[Autoplayer] FAILED: the run stopped after 600 frames"), -1);
}

}  // namespace

namespace {

TEST(LevelFlag, ANumberThatNamesNoLevelIsRefusedBeforeTheGameStarts) {
  for (const char* bad : {"0", "-2", "one", ""}) {
    auto run = RunGame({"--headless", "--level", bad});
    EXPECT_EQ(run.exitCode, 2) << bad;
    EXPECT_NE(run.Find("--level needs a level number (1 or more)"), -1) << bad;
  }
}

}  // namespace

namespace {

// The autoplayer's touches as the platform's own finger events: every piece of level 1 is
// dragged by a touch screen's finger (ids from 1) through the window's event queue.
TEST(LevelRunPlatform, LevelOneIsFinishedThroughThePlatformsTouchEvents) {
  TempDir data("level-platform");
  std::vector<std::string> args = LevelArgs(data, 1, 5);
  std::replace(args.begin(), args.end(), std::string("--autoplay"), std::string("--autoplay=platform"));
  args.push_back("--verbose");
  auto run = RunGame(args);
  ASSERT_EQ(run.exitCode, 0) << run.lines.back();
  EXPECT_NE(run.Find("[Autoplayer] on: plays the level through the platform's own touch events"), -1);
  const int pieces = DealtPieces(run);
  ASSERT_GT(pieces, 0);
  EXPECT_EQ(run.Count("OnBeginDrag"), pieces);
  EXPECT_NE(run.Find("level 1 finished"), -1);
}

// Chaos first: the monkey plays the puzzle and the picture, then the autoplayer finishes; a
// level that cannot be finished after it names the level, the seed, the stage and the replay.
TEST(LevelRunChaos, AfterTheMonkeysChaosTheLevelIsFinishedOrTheFailureNamesSeedStageAndReplay) {
  {
    TempDir data("level-chaos");
    std::vector<std::string> args = LevelArgs(data, 1, 3);
    args.insert(args.end(), {"--monkey", "7", "--monkey-frames", "800", "--verbose"});
    auto run = RunGame(args);
    ASSERT_EQ(run.exitCode, 0) << run.lines.back();
    ExpectInOrder(run, {"the monkey's chaos of seed 7 in the puzzle for 400 frames", "chaos over",
                        "the picture is assembled", "the monkey's chaos of seed 7 in the picture for 400 frames",
                        "chaos over", "level 1 finished"});
    EXPECT_EQ(run.Count("Switching state from Game to Menu"), 1) << "the monkey never left the level";
  }
  TempDir data("level-chaos-stuck");
  WriteSave(data, true);
  std::vector<std::string> args = LevelArgs(data, 80, 3);
  args.insert(args.end(), {"--monkey", "7", "--monkey-frames", "100"});
  auto run = RunGame(args);
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.Find("[Autoplayer] FAILED: level 80 cannot be finished: stage 0, controller \"Stuck\""), -1);
  EXPECT_NE(run.Find("(after the monkey's chaos of seed 7, 100 frames; replay: --level 80 --monkey 7 "
                     "--monkey-frames 100 --autoplay)"),
            -1);
}

}  // namespace

namespace {

TEST(LevelFlag, ChaosAndPlatformFlagsAreRefusedWhenTheyCannotWork) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  const Case cases[] = {
      {{"--headless", "--monkey", "1", "--monkey-frames", "10"}, "--monkey-frames needs --monkey, --autoplay and --level"},
      {{"--headless", "--level", "1", "--autoplay", "--monkey", "1", "--monkey-frames", "0"},
       "--monkey-frames needs a number of frames (1 or more)"},
      {{"--headless", "--autoplay=queue"}, "--autoplay takes no value or \"=platform\""},
  };
  for (const Case& c : cases) {
    auto run = RunGame(c.args);
    EXPECT_EQ(run.exitCode, 2) << c.error;
    EXPECT_NE(run.Find(c.error), -1) << c.error;
  }
}

}  // namespace
