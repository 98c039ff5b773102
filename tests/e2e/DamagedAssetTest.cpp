// A level whose picture is damaged still plays to its end: the picture is named and drawn
// transparent, and nothing else breaks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "RunGame.h"

namespace {

TEST(DamagedAsset, ALevelWhoseBackgroundIsNoPictureStillPlaysToItsEnd) {
  e2e::TempDir dir("damaged-background");
  const auto picture = dir.path / "content/resources/Level2/background.png";
  std::filesystem::create_directories(picture.parent_path());
  std::ofstream(picture) << "not a picture";
  const auto run = e2e::RunGame({"--headless", "--no-ads", "--fixed-dt", "0.05", "--level", "2", "--autoplay",
                                 "--data-dir", (dir.path / "data").string(), "--content", (dir.path / "content").string()},
                                "LANG=C SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.Count("Cannot read the picture " + picture.string() + ": not a PNG file; it shows as transparent"), 1);
  EXPECT_GE(run.Find("Stopped in scene \"Menu\""), 0) << "the level was finished";
}

}  // namespace
