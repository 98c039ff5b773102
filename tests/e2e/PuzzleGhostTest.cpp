// The ghost behind the puzzle is the very picture the pieces are cut from: the same state and the
// same colours, only dimmer, so that a child can match a piece to its place by colour. The dealt
// puzzle's screen is compared with the same level started without the puzzle.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "RunGame.h"
#include "engine/render/Image.h"

using e2e::RunGame;
using e2e::TempDir;

namespace {

const char* kEnv = "LANG=C SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy";

struct Mean {
  double r = 0, g = 0, b = 0;
};

// The picture's middle, clear of the side panel and the buttons.
Mean MeanOfThePicture(const engine::Image& image) {
  Mean m;
  int n = 0;
  for (int y = 300; y < 760; ++y)
    for (int x = 300; x < 1100; ++x) {
      engine::Color32 c = image.At(x, y);
      m.r += c.r, m.g += c.g, m.b += c.b, ++n;
    }
  m.r /= n, m.g /= n, m.b /= n;
  return m;
}

engine::Image Shot(int level, bool skipPuzzle) {
  TempDir data("ghost");
  std::ofstream(data.path / "gameData.json", std::ios::binary)
      << R"({"useMagnet":true,"liteDrag":true,"skipPuzzle":)" << (skipPuzzle ? "true" : "false")
      << R"(,"smallPuzzle":false,"rateUsShow":false,"rateUsClicked":false,"playCount":3,"giftProgress":0,)"
      << R"("puzzleIndex":0,"smallPuzzleIndex":-1,"curLang":0,"levelRectPosition":0.0,"levelData":{"keys":[],"values":[]}})";
  const auto shot = data.path / "shot.png";
  auto run = RunGame({"--headless", "--fixed-dt", "0.02", "--frames", "760", "--window", "1280x800", "--data-dir",
                      data.path.string(), "--no-ads", "--level", std::to_string(level), "--seed", "1", "--screenshot",
                      shot.string() + "@750"},
                     kEnv);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.Count("Loading from blueprint puzzle"), skipPuzzle ? 0 : 1) << "level " << level;
  return engine::Image::LoadPng(shot);
}

TEST(PuzzleGhost, HasThePicturesOwnColoursInLevelsAtDuskAndAtNight) {
  for (int level : {5, 10}) {
    const Mean ghost = MeanOfThePicture(Shot(level, false));
    const Mean picture = MeanOfThePicture(Shot(level, true));
    // One dimming factor for every channel: the hue stays the picture's.
    const double r = ghost.r / picture.r, g = ghost.g / picture.g, b = ghost.b / picture.b;
    EXPECT_NEAR(r, g, 0.04) << "level " << level;
    EXPECT_NEAR(g, b, 0.04) << "level " << level;
    EXPECT_GT(g, 0.5) << "level " << level << ": a ghost a child can see";
    EXPECT_LT(g, 0.85) << "level " << level << ": dimmer than the pieces laid on it";
  }
}

}  // namespace
