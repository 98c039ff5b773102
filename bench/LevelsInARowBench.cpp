// Memory over levels played one after another: the booted game on the OpenGL backend (at
// 1280x720 in a hidden window; on this machine Mesa's software renderer, whose textures live in
// the process's own memory), every level that exists played by the autoplayer from the menu to
// the menu, and then every level again, in one process.
//
//   BM_LevelsInARow   counters: the resident memory in the menu before the first level
//                     (menu_MB), the highest peak of any level (peak_MB) and its spread from the
//                     lowest level peak (spread_MB), and the growth of the menu's memory from
//                     before the first level to after the last (menu_growth_MB), and of the heap in
//                     use meanwhile (menu_heap_growth_MB: what of that growth is still allocated).
//                     Each level's peak and the menu after it go to stderr as a table.
//
// Flat is the goal: a level's peak depends on that level's art, not on how many came before,
// and the menu after the last level holds what it held before the first. The game runs with a
// fixed frame time and every frame rendered and presented (the GL driver frees deleted textures
// only as presented frames retire); PLUMWICK_LEVELS_ROUNDS sets how often the levels
// are played (2). Run it alone (--benchmark_filter=LevelsInARow) for figures that hold no other
// benchmark's window.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Input.h"
#include "engine/platform/LargeBlocks.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gpu/OpenGlDevice.h"
#include "engine/services/AdvertSdk.h"
#include "game/devtools/Autoplayer.h"
#include "game/devtools/LevelShortcut.h"
#include "game/frame/Game.h"
#include "game/frame/StateManager.h"
#include "tests/engine/services/TempFolder.h"

namespace {

constexpr double kDt = 1.0 / 60.0;
constexpr int kMaxLevelFrames = 60 * 600;  // ten minutes of game time: the autoplayer has failed by then
constexpr int kMenuSettleFrames = 120;

// Resident memory now, in MB (from /proc, cheap enough to read every frame).
double ResidentMb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * 4096.0 / (1024.0 * 1024.0);
}

// Memory the program holds through the C library's allocator now, in MB: what it grows by when
// the resident memory grows by more is space freed but kept (fragments), not memory still in use.
double HeapInUseMb() {
#if defined(__GLIBC__)
  const struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
#else
  return 0;
#endif
}

struct LevelFigure {
  int level = 0;
  double peakMb = 0;
  double menuAfterMb = 0;
  double menuHeapAfterMb = 0;
};

void BM_LevelsInARow(benchmark::State& state) {
  engine::ReturnLargeBlocksWhenFreed();  // as the game's own start-up does
  if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
  const char* roundsText = std::getenv("PLUMWICK_LEVELS_ROUNDS");
  const int rounds = roundsText ? std::max(1, std::atoi(roundsText)) : 2;

  engine::WindowDesc desc;
  desc.hidden = true;
  desc.vsync = false;
  desc.frameRateLimit = 0;
  desc.profile = engine::GlProfile::Core33;
  auto window = std::make_unique<engine::Window>(desc);
  std::unique_ptr<engine::GpuDevice> device = engine::CreateOpenGlDevice();

  engine::Log::SetEchoToStderr(false);
  engine::Screen::SetSize(1280, 720);
  testing_support::TempFolder saves;
  engine::Application::SetContentRoots({PLUMWICK_BUILD_CONTENT, PLUMWICK_SOURCE_CONTENT});
  engine::ProjectSettings::LoadFromContent();
  engine::LocalAdvertSdk::SetAdvertsDisabled(true);
  std::vector<int> levels;
  for (int n = 1; n <= 99; ++n)
    if (!engine::Application::FindContent("scenes/Level" + std::to_string(n) + ".json").empty()) levels.push_back(n);

  std::vector<LevelFigure> figures;
  double menuBefore = 0;
  double menuHeapBefore = 0;
  for (auto _ : state) {
    plumwick::Game::ResetForTests();
    auto engine = std::make_unique<engine::Engine>();
    engine::Input::Reset();
    engine::InputSystem::Install();
    engine::RenderSystem::Install(*device);
    engine->Scenes().LoadSceneNow("Initializing");
    auto inMenu = [] {
      plumwick::StateManager* states = plumwick::Game::Initialized() ? plumwick::Game::States() : nullptr;
      return states && states->IsMenuState();
    };
    auto frame = [&] {
      engine->RunFrame(kDt);
      window->SwapBuffers();
    };
    for (int i = 0; i < 60 * 30 && !inMenu(); ++i) frame();
    for (int i = 0; i < kMenuSettleFrames; ++i) frame();
    menuBefore = ResidentMb();
    menuHeapBefore = HeapInUseMb();

    for (int round = 0; round < rounds; ++round)
      for (int level : levels) {
        plumwick::Autoplayer::Settings settings;
        settings.levelTimeLimit = 1e9f;  // it counts from the engine's start, over every level
        settings.quitWhenDone = false;
        plumwick::Autoplayer* player = plumwick::Autoplayer::Install(settings);
        engine::EngineSystem* shortcut = plumwick::LevelShortcut::Install(level);
        LevelFigure figure{level, 0, 0};
        for (int i = 0; i < kMaxLevelFrames && !player->Finished() && !player->Failed(); ++i) {
          frame();
          figure.peakMb = std::max(figure.peakMb, ResidentMb());
        }
        engine->RemoveSystem(player);
        engine->RemoveSystem(shortcut);
        if (!player->Finished()) {
          state.SkipWithError(("level " + std::to_string(level) + " was not finished: " + player->FailureText()).c_str());
          return;
        }
        for (int i = 0; i < kMenuSettleFrames; ++i) frame();
        figure.menuAfterMb = ResidentMb();
        figure.menuHeapAfterMb = HeapInUseMb();
        figures.push_back(figure);
      }
    engine->Shutdown();
    engine.reset();
    plumwick::Game::ResetForTests();
    engine::Input::Reset();
  }
  if (figures.empty()) return;

  std::fprintf(stderr, "menu before the first level: %.1f MB resident, %.1f MB of heap in use\n", menuBefore,
               menuHeapBefore);
  std::fprintf(stderr, "%5s %6s %14s %15s %20s\n", "play", "level", "level peak MB", "menu after MB",
               "menu heap after MB");
  for (size_t i = 0; i < figures.size(); ++i)
    std::fprintf(stderr, "%5zu %6d %14.1f %15.1f %20.1f\n", i + 1, figures[i].level, figures[i].peakMb,
                 figures[i].menuAfterMb, figures[i].menuHeapAfterMb);
  auto byPeak = [](const LevelFigure& a, const LevelFigure& b) { return a.peakMb < b.peakMb; };
  const double highest = std::max_element(figures.begin(), figures.end(), byPeak)->peakMb;
  const double lowest = std::min_element(figures.begin(), figures.end(), byPeak)->peakMb;
  state.counters["levels_played"] = static_cast<double>(figures.size());
  state.counters["menu_MB"] = menuBefore;
  state.counters["peak_MB"] = highest;
  state.counters["spread_MB"] = highest - lowest;
  state.counters["menu_growth_MB"] = figures.back().menuAfterMb - menuBefore;
  state.counters["menu_heap_growth_MB"] = figures.back().menuHeapAfterMb - menuHeapBefore;
  // The same level played in the first and in the last round: what it grew by.
  if (rounds > 1 && !levels.empty()) {
    const size_t n = levels.size();
    double growth = 0;
    for (size_t i = 0; i < n; ++i)
      growth = std::max(growth, figures[figures.size() - n + i].peakMb - figures[i].peakMb);
    state.counters["replay_growth_MB"] = growth;
  }
}
BENCHMARK(BM_LevelsInARow)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
