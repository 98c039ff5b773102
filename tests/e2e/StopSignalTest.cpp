// Runs of the real executable end cleanly on SIGINT and SIGTERM, also headless without a frame
// limit, where no window event could ever stop them.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

#include "RunGame.h"

extern char** environ;

namespace {

struct Stopped {
  int exitCode = -1;
  std::string output;
};

// Starts the game, waits for `readyLine` in its output, sends `signal` and collects the rest.
Stopped RunUntilSignal(std::vector<std::string> args, const std::string& readyLine, int signal) {
  int out[2];
  if (pipe(out) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, out[1], 2);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  args.insert(args.begin(), PLUMWICK_EXECUTABLE);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, PLUMWICK_EXECUTABLE, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  Stopped result;
  if (spawned != 0) {
    close(out[0]);
    return result;
  }
  // A run that ignores the signal would never end: after a minute it is killed and fails.
  std::mutex mutex;
  std::condition_variable ended;
  bool done = false;
  std::thread guard([&] {
    std::unique_lock lock(mutex);
    if (!ended.wait_for(lock, std::chrono::seconds(60), [&] { return done; })) kill(pid, SIGKILL);
  });
  FILE* in = fdopen(out[0], "r");
  char buffer[4096];
  bool sent = false;
  while (fgets(buffer, sizeof buffer, in)) {
    result.output += buffer;
    if (!sent && result.output.find(readyLine) != std::string::npos) {
      kill(pid, signal);
      sent = true;
    }
  }
  fclose(in);
  if (!sent) kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  {
    std::lock_guard lock(mutex);
    done = true;
  }
  ended.notify_one();
  guard.join();
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

TEST(StopSignals, EndEveryKindOfRunCleanly) {
  struct Case {
    const char* what;
    std::vector<std::string> flags;
  };
  const Case cases[] = {
      {"headless on the real clock", {}},
      {"headless monkey", {"--monkey", "3", "--fixed-dt", "0.02"}},
  };
  for (int signal : {SIGINT, SIGTERM}) {
    for (const Case& c : cases) {
      e2e::TempDir data("signal");
      std::vector<std::string> args{"--headless", "--data-dir", data.path.string()};
      args.insert(args.end(), c.flags.begin(), c.flags.end());
      Stopped run = RunUntilSignal(args, "Switching state from Initializing to Logo", signal);
      EXPECT_EQ(run.exitCode, 0) << c.what << ", signal " << signal << "\n" << run.output;
      EXPECT_NE(run.output.find("a signal asked the game to end"), std::string::npos) << c.what << "\n" << run.output;
      EXPECT_NE(run.output.find("Stopped in scene"), std::string::npos) << c.what << "\n" << run.output;
    }
  }
}

}  // namespace
