// A parent holds the parents' button, flips "skip the puzzle", and the game is killed (kill -9)
// the moment the switch has reacted: the next start finds the switch as it was flipped.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "RunGame.h"

using e2e::TempDir;

namespace {

// The menu is up from about frame 330 of a 1280x720 run; the parents' button sits at the top
// right, the panel's first switch (skip the puzzle) near its top left.
const char* kScript = R"({"touches": [
  {"frame": 340, "finger": 0, "x": 1196, "y": 621, "action": "down"},
  {"frame": 470, "finger": 0, "x": 1196, "y": 621, "action": "up"},
  {"frame": 490, "finger": 0, "x": 435, "y": 574, "action": "down"},
  {"frame": 493, "finger": 0, "x": 435, "y": 574, "action": "up"}]})";

// Runs the game until a line containing `until` shows, then kills it with SIGKILL. True when
// the line came before the game ended by itself.
bool RunUntilThenKill(const std::vector<std::string>& args, const std::string& until) {
  int out[2];
  if (pipe(out) != 0) return false;
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    dup2(out[1], 2);
    close(out[0]);
    std::vector<char*> argv{const_cast<char*>(PLUMWICK_EXECUTABLE)};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    execv(PLUMWICK_EXECUTABLE, argv.data());
    _exit(127);
  }
  close(out[1]);
  FILE* lines = fdopen(out[0], "r");
  char buffer[4096];
  bool seen = false;
  while (!seen && fgets(buffer, sizeof buffer, lines)) seen = std::string(buffer).find(until) != std::string::npos;
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  fclose(lines);
  return seen;
}

TEST(ParentsSwitch, AFlippedSwitchSurvivesAKillRightAfter) {
  TempDir dir("parents-kill");
  const auto script = dir.path / "touches.json";
  std::ofstream(script) << kScript;
  const auto data = dir.path / "data";
  ASSERT_TRUE(RunUntilThenKill({"--verbose", "--headless", "--fixed-dt", "0.02", "--frames", "2000", "--no-ads",
                                "--data-dir", data.string(), "--script", script.string()},
                               "[ParentPage] skipPuzzle on, saved"))
      << "the hold opened the parents' page and the tap flipped the switch";
  const auto save = nlohmann::json::parse(e2e::ReadAll(data / "gameData.json"));
  EXPECT_EQ(save["skipPuzzle"], true);
}

}  // namespace
