// Replays of the real game: a run without a seed leaves its replay in the data folder's replays/,
// and --replay plays it again to the same frames, sound and save; a replay never writes over a
// save that is there, and a faulty replay file is an error that names it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "RunGame.h"

using e2e::ReadAll;
using e2e::RunGame;
using e2e::TempDir;

namespace {

const std::string kEnv = "LANG=C SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy";

std::vector<std::string> Shots(const std::filesystem::path& dir) {
  return {"--screenshot", (dir / "puzzle.png").string() + "@450", "--screenshot", (dir / "later.png").string() + "@699"};
}

TEST(ReplayRun, AnUnseededRunPlaysAgainFromItsReplayToTheSameFramesSoundAndSave) {
  if (std::getenv("PLUMWICK_NO_GL")) GTEST_SKIP() << "no GL (PLUMWICK_NO_GL=1)";
  TempDir dir("replay");
  const auto first = dir.path / "first", again = dir.path / "again";
  std::filesystem::create_directories(first);
  // Halfway through the puzzle, whose pieces are dealt to random slots: the seed matters.
  std::vector<std::string> args{"--headless", "--fixed-dt", "0.02", "--frames", "700", "--no-ads", "--level", "1",
                                "--autoplay", "--data-dir", first.string()};
  for (const auto& a : Shots(first)) args.push_back(a);
  auto run = RunGame(args, kEnv + " PLUMWICK_AUDIO_CAPTURE=" + (first / "sound.raw").string());
  ASSERT_EQ(run.exitCode, 3) << "stopped before the level was finished, as asked";
  const auto replay = first / "replays" / "replay-1.json";
  ASSERT_TRUE(std::filesystem::exists(replay));
  EXPECT_LT(std::filesystem::file_size(replay), 64u << 10) << "small";

  args = {"--headless", "--replay", replay.string(), "--data-dir", again.string()};
  for (const auto& a : Shots(again)) args.push_back(a);
  run = RunGame(args, kEnv + " PLUMWICK_AUDIO_CAPTURE=" + (again / "sound.raw").string());
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_GE(run.Find("Stopped in scene \"Game\" after 700 frames"), 0);
  for (const char* file : {"puzzle.png", "later.png", "sound.raw", "gameData.json"}) {
    const std::string a = ReadAll(first / file), b = ReadAll(again / file);
    EXPECT_FALSE(a.empty()) << file;
    EXPECT_TRUE(a == b) << file << " differs in the replay";
  }
}

TEST(ReplayRun, AReplayNeverWritesOverASaveAndAFaultyFileIsNamed) {
  TempDir dir("replay-refused");
  const auto data = dir.path / "data", replay = dir.path / "run.json";
  std::filesystem::create_directories(data);
  std::ofstream(data / "gameData.json") << R"({"levelIndex":4})";
  std::ofstream(replay) << R"({"seed": 1, "frames": 10, "fixedDt": 0.02, "save": null, "touches": []})";
  auto run = RunGame({"--headless", "--replay", replay.string(), "--data-dir", data.string()});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_GE(run.Find("without a save"), 0);
  EXPECT_EQ(ReadAll(data / "gameData.json"), R"({"levelIndex":4})");

  std::ofstream(replay, std::ios::trunc) << R"({"seed": 1, "frames": 10})";
  run = RunGame({"--headless", "--replay", replay.string()});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_GE(run.Find(replay.string()), 0);
  EXPECT_GE(run.Find("frameMicros"), 0);
}

}  // namespace
