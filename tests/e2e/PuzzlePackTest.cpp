// Which set of puzzle packs a level deals in the real game: the first levels and the parents'
// "fewer, bigger pieces" (the save's smallPuzzle) the small packs, the others the normal ones.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "RunGame.h"

using e2e::RunGame;
using e2e::TempDir;

namespace {

void WriteSave(const TempDir& data, bool smallPuzzle) {
  std::ofstream out(data.path / "gameData.json", std::ios::binary);
  out << R"({"useMagnet":true,"liteDrag":true,"skipPuzzle":false,"smallPuzzle":)" << (smallPuzzle ? "true" : "false")
      << R"(,"rateUsShow":false,"rateUsClicked":false,"playCount":3,"giftProgress":0,)"
      << R"("puzzleIndex":0,"smallPuzzleIndex":-1,"curLang":0,"levelRectPosition":0.0,"levelData":{"keys":[],"values":[]}})";
}

TEST(PuzzlePack, TheFirstLevelsAndTheSmallPuzzleSettingDealTheSmallPacks) {
  struct Case {
    int level;
    bool smallPuzzle;
    bool expectSmall;
  };
  const Case cases[] = {{1, false, true}, {3, false, true}, {4, false, false}, {10, false, false}, {10, true, true}};
  for (const Case& c : cases) {
    for (int seed : {1, 2}) {
      TempDir data("pack");
      WriteSave(data, c.smallPuzzle);
      auto run = RunGame({"--headless", "--fixed-dt", "0.02", "--frames", "700", "--data-dir", data.path.string(),
                          "--no-ads", "--level", std::to_string(c.level), "--seed", std::to_string(seed)});
      const std::string what = "level " + std::to_string(c.level) + (c.smallPuzzle ? " with smallPuzzle" : "");
      ASSERT_EQ(run.exitCode, 0) << what;
      EXPECT_EQ(run.Count("Loading from blueprint puzzle - SmallPuzzles/"), c.expectSmall ? 1 : 0) << what;
      EXPECT_EQ(run.Count("Loading from blueprint puzzle - Puzzles/"), c.expectSmall ? 0 : 1) << what;
      EXPECT_EQ(run.Count("is missing"), 0) << what << ": a new save's small index means any small pack";
    }
  }
}

}  // namespace
