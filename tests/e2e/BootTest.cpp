#include <gtest/gtest.h>
#include <unistd.h>

#include "RunGame.h"

using e2e::RunGame;
using e2e::TempDir;

namespace {

const char* kFirstStartFile =
    R"({"useMagnet":true,"liteDrag":true,"skipPuzzle":false,"smallPuzzle":false,"rateUsShow":false,)"
    R"("rateUsClicked":false,"playCount":0,"giftProgress":0,"puzzleIndex":0,"smallPuzzleIndex":-1,"curLang":0,)"
    R"("levelRectPosition":0.0,"showAdverts":true,"musicOn":true,"soundsOn":true,"levelData":{"keys":[],"values":[]}})";

// The boot's log lines, each after the one before.
void ExpectBootToTheMenu(const e2e::GameRun& run, int from) {
  int at = from;
  for (const char* line : {"[GameInit] - Start From: Initializing", "Switching state from Initializing to Logo",
                           "Switching state from Logo to Menu", "Activate preloader Main", "BeginLoading preloader ",
                           "Deactivate preloader ", "Stopped in scene \"Menu\""}) {
    // ASSERT_GE returns from this helper only: the first missing line ends the loop, but the
    // calling test still goes on to its own checks.
    int found = run.Find(line, at);
    ASSERT_GE(found, 0) << "missing, or out of order: " << line;
    // Searching on from the next line keeps one log line from standing for two entries of the
    // list.
    at = found + 1;
  }
  EXPECT_EQ(run.Count("Switching state from Initializing to Logo"), 1);
}

TEST(Boot, FromTheStartSceneToTheMenuWritingTheFirstStartSave) {
  TempDir data("boot");
  auto run = RunGame({"--headless", "--fixed-dt", "0.02", "--frames", "500", "--data-dir", data.path.string()});
  ASSERT_EQ(run.exitCode, 0);
  ExpectBootToTheMenu(run, 0);
  EXPECT_EQ(run.Find("[GameInit] - Load Init Level"), -1);
  EXPECT_EQ(e2e::ReadAll(data.path / "gameData.json"), kFirstStartFile);
}

TEST(Boot, FromAnotherSceneGoesThroughTheStartScene) {
  TempDir data("scene");
  auto run = RunGame({"--headless", "--fixed-dt", "0.02", "--frames", "500", "--data-dir", data.path.string(),
                      "--scene", "Menu"});
  ASSERT_EQ(run.exitCode, 0);
  int start = run.Find("[GameInit] - Start From: Menu");
  ASSERT_GE(start, 0);
  int load = run.Find("[GameInit] - Load Init Level: Initializing", start);
  // A missing line gives -1, so this one comparison covers both absence and wrong order.
  ASSERT_GT(load, start);
  ExpectBootToTheMenu(run, load);
}

TEST(Boot, ADamagedSaveIsLeftAloneAndTheGameStillReachesTheMenu) {
  // Cut off; and a number no double holds, which the JSON library reports in its own way.
  for (const std::string damaged : {"{\"useMagnet\":fal", "{\"curLang\":4,\"useMagnet\":1e400}"}) {
    TempDir data("damaged");
    {
      // The inner block closes the stream, so the damaged text is on disk before the game starts.
      std::ofstream out(data.path / "gameData.json", std::ios::binary);
      out << damaged;
    }
    auto run = RunGame({"--headless", "--fixed-dt", "0.02", "--frames", "500", "--data-dir", data.path.string()});
    ASSERT_EQ(run.exitCode, 0) << damaged;
    EXPECT_GE(run.Find("Cannot read the save file"), 0) << damaged;
    ExpectBootToTheMenu(run, 0);
    EXPECT_EQ(e2e::ReadAll(data.path / "gameData.json"), damaged);
  }
}

TEST(Boot, TheSecondStartCountsTheFirst) {
  TempDir data("second");
  auto args = std::vector<std::string>{"--headless", "--fixed-dt", "0.02", "--frames", "10", "--data-dir",
                                       data.path.string(), "--language", "German"};
  ASSERT_EQ(RunGame(args).exitCode, 0);
  std::string first = e2e::ReadAll(data.path / "gameData.json");
  EXPECT_NE(first.find("\"curLang\":4"), std::string::npos) << "a German device chooses German at once: " << first;
  EXPECT_NE(first.find("\"playCount\":0"), std::string::npos) << "the start count is not saved by itself";
  ASSERT_EQ(RunGame(args).exitCode, 0);
  // Both runs share one data folder, so the second starts from the first one's save; had it
  // written its raised playCount, the two texts would differ.
  EXPECT_EQ(e2e::ReadAll(data.path / "gameData.json"), first) << "nothing saved the count of the second start";
}

TEST(Boot, BadFlagsAreRefusedWithTheUsage) {
  auto run = RunGame({"--frames", "many"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_GE(run.Find("--frames needs a whole number"), 0);
  EXPECT_GE(run.Find("usage: plumwick"), 0);
}

}  // namespace
