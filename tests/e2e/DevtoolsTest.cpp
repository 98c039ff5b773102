// The developer tools in the real game, drawn by GL offscreen: the gizmos of --gizmos, and the
// overlay opened by holding the screen's corner, its frame-time counter switched on from the
// console and the console closed again.
#include <gtest/gtest.h>

#include <fstream>

#include "RunGame.h"
#include "engine/render/Image.h"

using e2e::RunGame;
using e2e::TempDir;

namespace {

const char* kEnv = "LANG=C SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy";

size_t CountIn(const engine::Image& image, int x0, int y0, int x1, int y1, bool (*match)(engine::Color32)) {
  size_t n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += match(image.At(x, y));
  return n;
}

bool SolidColliderGreen(engine::Color32 c) { return c.g > 200 && c.r < 140 && c.b < 160; }
bool GuiDark(engine::Color32 c) { return c.r < 90 && c.g < 90 && c.b < 110; }
bool Plum(engine::Color32 c) { return c.b > c.g + 60 && c.r > c.g + 30 && c.b > 90; }

engine::Image GizmoDemo(const TempDir& dir, bool gizmos) {
  const auto shot = dir.path / (gizmos ? "on.png" : "off.png");
  std::vector<std::string> args{"--headless", "--fixed-dt", "0.02", "--frames", "6", "--content", PLUMWICK_TEST_CONTENT,
                                "--scene", "GizmoDemo", "--data-dir", (dir.path / "data").string(),
                                "--screenshot", shot.string() + "@5"};
  if (gizmos) args.push_back("--gizmos");
  auto run = RunGame(args, kEnv);
  EXPECT_EQ(run.exitCode, 0);
  return engine::Image::LoadPng(shot);
}

TEST(Devtools, TheGizmosFlagDrawsCollidersAndLayoutFramesOverTheGame) {
  TempDir dir("gizmos");
  const engine::Image off = GizmoDemo(dir, false), on = GizmoDemo(dir, true);
  const int w = on.Width(), h = on.Height();
  EXPECT_EQ(CountIn(off, 0, 0, w, h, SolidColliderGreen), 0u);
  EXPECT_GT(CountIn(on, 0, 0, w, h, SolidColliderGreen), 500u) << "the outlines of the solid colliders";
  // The filled strip of the side panel stands left of the centre, half transparent blue.
  auto bluer = [](engine::Color32 c) { return c.b > 200 && c.r < 140; };
  size_t stripOn = 0, stripOff = 0;
  for (int x = 0; x < w / 2; ++x) {
    stripOn += bluer(on.At(x, h / 2));
    stripOff += bluer(off.At(x, h / 2));
  }
  EXPECT_GT(stripOn, stripOff + 40);
}

TEST(Devtools, HoldingTheCornerOpensTheConsoleWhoseButtonsSwitchTheFrameTimeCounterOn) {
  TempDir dir("overlay");
  const auto script = dir.path / "touches.json";
  std::ofstream(script) << R"({"touches": [
    {"frame": 5, "finger": 0, "x": 30, "y": 30, "action": "down"},
    {"frame": 140, "finger": 0, "x": 30, "y": 30, "action": "up"},
    {"frame": 160, "finger": 0, "x": 265, "y": 668, "action": "down"},
    {"frame": 163, "finger": 0, "x": 265, "y": 668, "action": "up"},
    {"frame": 170, "finger": 0, "x": 1190, "y": 668, "action": "down"},
    {"frame": 173, "finger": 0, "x": 1190, "y": 668, "action": "up"}]})";
  const auto open = dir.path / "open.png", closed = dir.path / "closed.png";
  auto run = RunGame({"--headless", "--devtools", "--fixed-dt", "0.02", "--frames", "200", "--data-dir", (dir.path / "data").string(),
                      "--script", script.string(), "--screenshot", open.string() + "@150", "--screenshot",
                      closed.string() + "@199"},
                     kEnv);
  ASSERT_EQ(run.exitCode, 0);
  const engine::Image shown = engine::Image::LoadPng(open), after = engine::Image::LoadPng(closed);
  const int w = shown.Width(), h = shown.Height();
  // Open: the dark panel covers the logo.
  EXPECT_GT(CountIn(shown, 0, 0, w, h, GuiDark), static_cast<size_t>(w * h / 2));
  // Closed again: the logo shows, and the counter's small dark window sits in the top-right corner.
  EXPECT_GT(CountIn(after, 0, 0, w, h, Plum), static_cast<size_t>(w * h / 40));
  EXPECT_GT(CountIn(after, w - 300, h - 130, w, h, GuiDark), 3000u);
  EXPECT_LT(CountIn(after, 0, 0, w - 300, h - 130, GuiDark), static_cast<size_t>(w * h / 20));
}

// What children get: without --devtools a long hold on the corner and the back-quote key open
// nothing (a build configured with PLUMWICK_DEVTOOLS, the developers' own, opens the console).
TEST(Devtools, WithoutTheFlagTheCornerHoldOpensNoConsole) {
  TempDir dir("overlay-off");
  const auto script = dir.path / "touches.json";
  std::ofstream(script) << R"({"touches": [
    {"frame": 5, "finger": 0, "x": 30, "y": 30, "action": "down"},
    {"frame": 200, "finger": 0, "x": 30, "y": 30, "action": "up"}]})";
  auto run = RunGame({"--headless", "--fixed-dt", "0.02", "--frames", "220", "--data-dir", (dir.path / "data").string(),
                      "--script", script.string()},
                     kEnv);
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.Count("[Overlay] Console shown"), PLUMWICK_DEVTOOLS_BUILD ? 1 : 0);
}

}  // namespace
