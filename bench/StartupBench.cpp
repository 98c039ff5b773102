// Start-up against the floor: the game and the bare SDL2 + OpenGL window of bench/bare, each run
// as its own process to its first presented frame, alternately in the same run, so that both see
// the same machine. The game runs on for five seconds, long enough to reach the menu, and the
// peak resident memory of each is read when it exits.
//
//   BM_StartupOffscreen  SDL's offscreen video driver (EGL, no X server)
//   BM_StartupXvfb       a window on an Xvfb server started for the benchmark (skipped without Xvfb)
//
// Counters: the medians of the first frame (ms from starting the process) and of the peak RSS
// (MB), for the game and the bare window, and their ratio and gap; and the peak RSS of the bare
// window drawing one textured quad (quad_MB), the least any drawing costs the GL driver, with the
// game's memory beyond it (over_quad_MB). The audio driver is left to SDL as a player's machine
// would have it. PLUMWICK_STARTUP_RUNS sets the runs of each (15).
#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* kGameFrames = "3600";  // a minute at 60 frames a second: a run that never reaches the menu ends
constexpr const char* kBareFrames = "30";    // its memory is all there after the first frame
constexpr const char* kMenuReached = "Switching state from Logo to Menu";
constexpr double kMenuSettleMs = 3000;       // the menu's fade and its first loops have run by then

struct Measured {
  double firstFrameMs = 0;
  double peakRssMb = 0;
};

std::vector<std::string> Environment(const std::optional<std::string>& display) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    for (const char* drop : {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=", "SDL_AUDIODRIVER=", "LANG="})
      if (entry.rfind(drop, 0) == 0) goto skip;
    env.push_back(entry);
  skip:;
  }
  env.emplace_back("LANG=C");
  if (display) env.push_back("DISPLAY=" + *display);
  else env.emplace_back("SDL_VIDEODRIVER=offscreen");
  return env;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (auto& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// Starts `args`, times the line "First frame shown" on its stderr and waits for it to end. With
// `stopAfter`, the program is stopped (SIGTERM) kMenuSettleMs after that line appears.
std::optional<Measured> RunToFirstFrame(std::vector<std::string> args, std::vector<std::string> env,
                                        const char* stopAfter = nullptr) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
  auto argv = Pointers(args);
  auto envp = Pointers(env);
  pid_t pid = 0;
  const auto start = Clock::now();
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  if (spawned != 0) {
    close(pipeFds[0]);
    return std::nullopt;
  }
  std::optional<double> firstFrame;
  std::optional<Clock::time_point> stopAt;
  bool stopSent = false;
  std::string pending;
  char buffer[4096];
  for (;;) {
    int waitMs = -1;
    if (stopAt && !stopSent) {
      const auto left = std::chrono::duration<double, std::milli>(*stopAt - Clock::now()).count();
      if (left <= 0) {
        kill(pid, SIGTERM);
        stopSent = true;
      } else {
        waitMs = static_cast<int>(left) + 1;
      }
    }
    pollfd readable{pipeFds[0], POLLIN, 0};
    if (poll(&readable, 1, waitMs) == 0) continue;
    const ssize_t got = read(pipeFds[0], buffer, sizeof buffer);
    if (got <= 0) break;
    pending.append(buffer, static_cast<size_t>(got));
    if (!firstFrame && pending.find("First frame shown") != std::string::npos)
      firstFrame = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (stopAfter && !stopAt && pending.find(stopAfter) != std::string::npos)
      stopAt = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(kMenuSettleMs));
    if (pending.size() > 65536) pending.erase(0, pending.size() - 256);
  }
  close(pipeFds[0]);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  if (!firstFrame || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s did not show a frame (status %d): %s\n", args[0].c_str(), status,
                 pending.substr(pending.size() > 400 ? pending.size() - 400 : 0).c_str());
    return std::nullopt;
  }
  return Measured{*firstFrame, static_cast<double>(usage.ru_maxrss) / 1024.0};
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// An Xvfb server for the length of one benchmark, on a display number it chooses itself.
class XvfbServer {
 public:
  XvfbServer() {
    int fds[2];
    if (pipe(fds) != 0) return;
    std::vector<std::string> args{"/usr/bin/Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                  "1280x720x24", "-nolisten", "tcp"};
    if (access(args[0].c_str(), X_OK) != 0) {
      close(fds[0]);
      close(fds[1]);
      return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    auto argv = Pointers(args);
    if (posix_spawn(&_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) _pid = 0;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    char number[32] = {};
    ssize_t got = _pid ? read(fds[0], number, sizeof number - 1) : 0;
    close(fds[0]);
    if (got > 0) _display = ":" + std::string(number, static_cast<size_t>(got - (number[got - 1] == '\n')));
  }
  ~XvfbServer() {
    if (!_pid) return;
    kill(_pid, SIGTERM);
    waitpid(_pid, nullptr, 0);
  }
  const std::optional<std::string>& Display() const { return _display; }

 private:
  pid_t _pid = 0;
  std::optional<std::string> _display;
};

void Compare(benchmark::State& state, const std::optional<std::string>& display) {
  const char* runsText = std::getenv("PLUMWICK_STARTUP_RUNS");
  const int runs = runsText ? std::max(1, std::atoi(runsText)) : 15;
  char dataTemplate[] = "/tmp/plumwick-startup-XXXXXX";
  const char* dataDir = mkdtemp(dataTemplate);
  if (!dataDir) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const auto env = Environment(display);
  std::vector<double> gameMs, bareMs, gameMb, bareMb, quadMb;
  for (auto _ : state) {
    for (int i = 0; i < runs; ++i) {
      // The first frame's line is a detail, printed with --verbose.
      auto game = RunToFirstFrame(
          {PLUMWICK_GAME_EXE, "--verbose", "--frames", kGameFrames, "--no-ads", "--data-dir", dataDir}, env,
          kMenuReached);
      auto bare = RunToFirstFrame({PLUMWICK_BARE_EXE, kBareFrames}, env);
      auto quad = RunToFirstFrame({PLUMWICK_BARE_EXE, kBareFrames, "quad"}, env);
      if (!game || !bare || !quad) {
        state.SkipWithError("a program did not show its first frame (see stderr)");
        break;
      }
      gameMs.push_back(game->firstFrameMs);
      gameMb.push_back(game->peakRssMb);
      bareMs.push_back(bare->firstFrameMs);
      bareMb.push_back(bare->peakRssMb);
      quadMb.push_back(quad->peakRssMb);
    }
  }
  std::filesystem::remove_all(dataDir);
  if (gameMs.empty()) return;
  state.counters["game_ms"] = Median(gameMs);
  state.counters["bare_ms"] = Median(bareMs);
  state.counters["ratio"] = Median(gameMs) / Median(bareMs);
  state.counters["game_MB"] = Median(gameMb);
  state.counters["bare_MB"] = Median(bareMb);
  state.counters["gap_MB"] = Median(gameMb) - Median(bareMb);
  // What drawing anything at all costs the GL driver (see bench/bare), and the game beyond that.
  state.counters["quad_MB"] = Median(quadMb);
  state.counters["over_quad_MB"] = Median(gameMb) - Median(quadMb);
}

void BM_StartupOffscreen(benchmark::State& state) { Compare(state, std::nullopt); }

void BM_StartupXvfb(benchmark::State& state) {
  XvfbServer server;
  if (!server.Display()) {
    state.SkipWithError("no Xvfb on this machine");
    return;
  }
  Compare(state, server.Display());
}

BENCHMARK(BM_StartupOffscreen)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupXvfb)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
