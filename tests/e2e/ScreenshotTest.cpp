// Screenshots of the real game: headless with --screenshot under SDL's offscreen driver (no X
// server), the logo as a child sees it one second after the start.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "RunGame.h"
#include "engine/render/Image.h"

using e2e::RunGame;
using e2e::TempDir;

namespace {

// RunProgram puts this string unquoted in front of the quoted executable, so the shell reads each
// word as a variable for that one command; a value with a space in it would need its own quotes.
const char* kEnv = "LANG=C SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy";

// The share of pixels that are the logo's plum purple.
double PlumShare(const engine::Image& image) {
  // Purple is told by the gaps between channels, not by brightness alone: (120, 50, 130) counts,
  // since 130 > 110, 120 > 80 and 130 > 90, while white or grey fails because its channels are
  // equal.
  size_t plum = 0;
  for (engine::Color32 c : image.Pixels()) plum += c.b > c.g + 60 && c.r > c.g + 30 && c.b > 90;
  // The cast comes before the division; dividing the two integers would give 0 for any picture
  // that is not plum all over.
  return static_cast<double>(plum) / image.Pixels().size();
}

TEST(Screenshot, AHeadlessRunWritesThePictureOfTheLogo) {
  TempDir dir("shot");
  const auto shot = dir.path / "logo.png";
  // At 0.02 seconds a frame, frame 50 is the one-second mark, and the 60 frames leave the run ten
  // more after the picture is due.
  auto run = RunGame({"--headless", "--fixed-dt", "0.02", "--frames", "60", "--data-dir", (dir.path / "data").string(),
                      "--screenshot", shot.string() + "@50"},
                     kEnv);
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_GE(run.Find("Screenshot of frame 50 written to " + shot.string()), 0);
  ASSERT_TRUE(std::filesystem::exists(shot));
  engine::Image image = engine::Image::LoadPng(shot);
  ASSERT_EQ(image.Width(), 1280);
  ASSERT_EQ(image.Height(), 720);
  std::set<uint32_t> colours;
  size_t light = 0;
  for (engine::Color32 c : image.Pixels()) {
    // Packs red, green and blue into one number so that the set counts distinct colours; alpha
    // stays out and is checked on its own below.
    colours.insert(c.r << 16 | c.g << 8 | c.b);
    light += c.r > 200 && c.g > 200 && c.b > 200;
    // ASSERT leaves the test at the first bad pixel, where EXPECT could report up to 921600
    // failures.
    ASSERT_EQ(c.a, 255) << "a screenshot is opaque";
  }
  EXPECT_GT(colours.size(), 500u) << "a picture, not a blank frame";
  EXPECT_GT(PlumShare(image), 0.03) << "the plum and the name are there";
  EXPECT_GT(light, image.Pixels().size() / 2) << "on the light backdrop";
  // The logo stands in the middle of the screen: the purple is in the centre band.
  size_t centre = 0;
  // The band is 800 by 360 pixels, about 31 percent of the picture, so purple spread evenly over
  // the screen would fail the check below.
  for (int y = 180; y < 540; ++y)
    for (int x = 240; x < 1040; ++x) {
      engine::Color32 c = image.At(x, y);
      centre += c.b > c.g + 60 && c.r > c.g + 30 && c.b > 90;
    }
  // The share times the pixel count gives back the number of plum pixels: with 40000 of them, more
  // than 36000 must lie in the band.
  EXPECT_GT(centre, 0.9 * PlumShare(image) * image.Pixels().size());
}

TEST(Screenshot, SeveralFramesAtTheWindowSizeAskedFor) {
  TempDir dir("shots");
  const auto early = dir.path / "early.png", later = dir.path / "later.png";
  // One run serves both requests, at 0.06 and 0.7 seconds; shares of the two pictures can be
  // compared directly because they come from the same window size.
  auto run = RunGame({"--headless", "--fixed-dt", "0.02", "--frames", "40", "--window", "640x480", "--data-dir",
                      (dir.path / "data").string(), "--screenshot", early.string() + "@3", "--screenshot",
                      later.string() + "@35"},
                     kEnv);
  ASSERT_EQ(run.exitCode, 0);
  engine::Image a = engine::Image::LoadPng(early), b = engine::Image::LoadPng(later);
  ASSERT_EQ(a.Width(), 640);
  ASSERT_EQ(a.Height(), 480);
  EXPECT_LT(PlumShare(a), PlumShare(b)) << "the logo grows in from nothing";
  EXPECT_GT(PlumShare(b), 0.03);
}

TEST(Screenshot, AFrameTheRunNeverReachesIsAnErrorAndABadRequestIsRefused) {
  TempDir dir("never");
  const auto shot = dir.path / "never.png";
  auto run = RunGame({"--headless", "--fixed-dt", "0.02", "--frames", "5", "--data-dir", (dir.path / "data").string(),
                      "--screenshot", shot.string() + "@10"},
                     kEnv);
  // Exit code 1 stands for a run that ended without its picture, 2 further down for arguments that
  // were refused.
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_GE(run.Find("No screenshot " + shot.string() + ": the run ended before frame 10"), 0);
  EXPECT_FALSE(std::filesystem::exists(shot));

  // In turn: no frame mark, no number after it, no file name, a negative frame and a frame that is
  // not a number.
  for (const char* bad : {"shot.png", "shot.png@", "@5", "shot.png@-1", "shot.png@x"}) {
    auto refused = RunGame({"--headless", "--frames", "1", "--screenshot", bad}, kEnv);
    EXPECT_EQ(refused.exitCode, 2) << bad;
    EXPECT_GE(refused.Find("--screenshot needs FILE@FRAME"), 0) << bad;
  }
  auto badSize = RunGame({"--headless", "--frames", "1", "--window", "800by600"}, kEnv);
  EXPECT_EQ(badSize.exitCode, 2);
  EXPECT_GE(badSize.Find("--window needs a size like 1280x720"), 0);
}

}  // namespace

// On a tall phone the menu's landscape goes on above (sky) and below (meadow) to the window's
// edges: no strip of the bare background at the top or the bottom.
TEST(Screenshot, TheMenuOnATallScreenReachesTheTopAndTheBottom) {
  const engine::Color32 sky{126, 200, 242, 255}, meadow{79, 174, 68, 255};
  // Each channel may differ by up to 12, so a red of 138 still matches the sky's 126 and 139 does
  // not.
  const auto near = [](engine::Color32 a, engine::Color32 b) {
    return std::abs(a.r - b.r) <= 12 && std::abs(a.g - b.g) <= 12 && std::abs(a.b - b.b) <= 12;
  };
  for (const char* size : {"444x960", "540x960"}) {
    TempDir dir("tall");
    const auto shot = dir.path / "menu.png";
    // The menu is up from about frame 330 at this time step, so frame 450 lies well past the
    // switch from the logo.
    auto run = RunGame({"--headless", "--fixed-dt", "0.02", "--frames", "460", "--window", size, "--data-dir",
                        (dir.path / "data").string(), "--screenshot", shot.string() + "@450"},
                       kEnv);
    ASSERT_EQ(run.exitCode, 0) << size;
    engine::Image image = engine::Image::LoadPng(shot);
    ASSERT_EQ(image.Height(), 960) << size;
    // Both edges and the middle are sampled, at x 8, 222 and 436 for the 444 pixel window, so a
    // gap in one corner shows too.
    for (int x : {8, image.Width() / 2, image.Width() - 8}) {  // rows count from the bottom
      EXPECT_TRUE(near(image.At(x, image.Height() - 1), sky)) << size << ": the top row at x " << x;
      EXPECT_TRUE(near(image.At(x, 0), meadow)) << size << ": the bottom row at x " << x;
    }
  }
}
