// Opening a level and dragging a puzzle piece, on the OpenGL backend at 1280x720 (an offscreen
// context; on this machine that is Mesa's software renderer).
//
//   BM_OpenLevel      the work from entering the game scene to the last piece dealt, without the
//                     loading screen's and the routines' fixed waits: the game scene and the level
//                     scene loaded, the level taken over, the picture frozen (GPU work finished),
//                     a background chosen, pack 6 (12 pieces) loaded and dealt
//   BM_DragFrame      one whole frame while the first finger drags a piece over the dealt
//                     12-piece puzzle: touch, event system, slots, tweens, routines and the render
//                     of every camera and canvas, waited for on the GPU
//   BM_DragFrameLogic the same frame without the render system: the game logic alone
//
// The level is "Level1" when its scene exists, else a stand-in picture of the menu's art.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gpu/NullGpuDevice.h"
#include "engine/render/gpu/OpenGlDevice.h"
#include "game/frame/Game.h"
#include "game/frame/SaveData.h"
#include "game/frame/UserPref.h"
#include "game/level/DragPuzzleItem.h"
#include "game/level/IngameUI.h"
#include "game/level/Puzzle.h"
#include "game/level/SpaceRoot.h"
#include "tests/engine/services/TempFolder.h"

namespace {

constexpr int kTwelvePiecePack = 6;
constexpr double kDt = 1.0 / 60.0;

// The stand-in level, written into the run's own folder (which is also the save folder).
void WriteBenchLevel(const std::filesystem::path& root) {
  std::filesystem::create_directories(root / "scenes");
  std::ofstream(root / "scenes" / "BenchLevel.json")
      << R"({"objects": [{"name": "Level", "children": [
           {"name": "Back", "components": [{"type": "SpriteRenderer", "sprite": "Menu/background"}]},
           {"name": "Cloud", "transform": {"localPosition": [2, 1.5, 0]},
            "components": [{"type": "SpriteRenderer", "sprite": "Menu/cloud", "sortingOrder": 2}]}]}]})";
}

// A booted game (start scene, services) with a render system on `device`.
class BenchGame {
 public:
  explicit BenchGame(engine::GpuDevice* device) {
    engine::Log::SetEchoToStderr(false);
    engine::Screen::SetSize(1280, 720);
    engine::Application::SetContentRoots({_folder.Path(), PLUMWICK_BUILD_CONTENT, PLUMWICK_SOURCE_CONTENT});
    WriteBenchLevel(_folder.Path());
    engine::ProjectSettings::LoadFromContent();
    plumwick::Game::ResetForTests();
    _engine = std::make_unique<engine::Engine>();
    engine::Input::Reset();
    engine::InputSystem::Install();
    if (device) engine::RenderSystem::Install(*device);
    _engine->Scenes().LoadSceneNow("Initializing");
    for (int i = 0; i < 100 && _engine->Scenes().GetActiveScene()->Name() != "Logo"; ++i) _engine->RunFrame(kDt);
    _level = LevelOneLoads() ? "Level1" : "BenchLevel";
    plumwick::SaveData& save = plumwick::Game::UserPref()->Data();
    save.puzzleIndex = kTwelvePiecePack;
    save.skipPuzzle = false;
  }
  ~BenchGame() {
    _engine->Shutdown();
    _engine.reset();
    plumwick::Game::ResetForTests();
    engine::Input::Reset();
  }

  // True when the game's "Level1" exists and loads (it is left loaded for the next frames to unload).
  bool LevelOneLoads() {
    if (engine::Application::FindContent("scenes/Level1.json").empty()) return false;
    try {
      _engine->Scenes().LoadSceneNow("Level1", engine::LoadSceneMode::Additive);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "Level1 does not load (%s); the stand-in level is measured\n", e.what());
      return false;
    }
    _engine->Scenes().UnloadSceneAsync("Level1");
    Frames(3);
    return true;
  }

  // Loads the game scene and the level and deals the puzzle, as the level host does.
  plumwick::SpaceRoot* OpenLevel() {
    _engine->Scenes().LoadSceneNow("Game");
    _engine->Scenes().LoadSceneNow(_level, engine::LoadSceneMode::Additive);
    plumwick::SpaceRoot* root = plumwick::Game::SpaceRoot();
    if (!root) throw std::runtime_error("the game scene has no level host");
    root->OnSceneLoad(_level);
    return root;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) _engine->RunFrame(kDt);
  }
  engine::Engine& Engine() { return *_engine; }
  const std::string& LevelName() const { return _level; }

 private:
  testing_support::TempFolder _folder;  // the save folder while it lives
  std::unique_ptr<engine::Engine> _engine;
  std::string _level;
};

// A hidden 1280x720 window with its GL context, and the device, made once.
engine::GpuDevice& GlDevice() {
  static std::unique_ptr<engine::Window> window = [] {
    engine::WindowDesc desc;
    desc.hidden = true;
    desc.vsync = false;
    desc.frameRateLimit = 0;
    desc.profile = engine::GlProfile::Core33;
    return std::make_unique<engine::Window>(desc);
  }();
  static std::unique_ptr<engine::GpuDevice> device = engine::CreateOpenGlDevice();
  return *device;
}

// Waits for the GPU: a one-pixel read of the window's target.
void FinishGpu(engine::GpuDevice& device) { device.ReadPixels({}, {0, 0, 1, 1}); }

void BM_OpenLevel(benchmark::State& state) {
  engine::GpuDevice& device = GlDevice();
  BenchGame game(&device);
  int pieces = 0;
  for (auto _ : state) {
    plumwick::SpaceRoot* root = game.OpenLevel();
    engine::RenderTexture* frozen = root->Puzzle()->FrozenImage();
    if (frozen) device.ReadPixels(frozen->GpuTargetFor(device), {0, 0, 1, 1});
    pieces = root->Puzzle()->ItemToPlace();
    state.PauseTiming();
    game.Frames(3);  // the level scene's unload and the end-of-frame destroys
    state.ResumeTiming();
  }
  state.counters["pieces"] = pieces;
  state.SetLabel(game.LevelName());
}
BENCHMARK(BM_OpenLevel)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Starts a drag of the piece in slot 0.
void StartDrag(BenchGame& game, plumwick::SpaceRoot* root) {
  game.Frames(5);
  engine::Transform* items = root->IngameMenu()->PuzzleItems();
  auto* slot = items->GetChild(0)->Owner().GetComponent<plumwick::DragPuzzleItem>();
  if (!slot || !slot->GetDragged()) throw std::runtime_error("slot 0 holds no piece");
  engine::Vector3 p = root->Camera()->WorldToScreenPoint(slot->GetButtonPosition());
  engine::Vector2 at{p.x, p.y};
  engine::Input::Queue({0, at, engine::FingerAction::Down});
  game.Frames(1);
  at = at + engine::Vector2{40, -20};
  engine::Input::Queue({0, at, engine::FingerAction::Move});
  game.Frames(1);
  if (slot->State() != plumwick::DragPuzzleItem::ItemState::Drag) throw std::runtime_error("the drag did not start");
}

void DragFrames(benchmark::State& state, engine::GpuDevice* device) {
  BenchGame game(device);
  plumwick::SpaceRoot* root = game.OpenLevel();
  StartDrag(game, root);
  // The finger wanders over the picture, far from the piece's place, so the drag never ends.
  int step = 0;
  for (auto _ : state) {
    float t = static_cast<float>(step++ % 120) / 120.0f;
    engine::Vector2 p{400 + 600 * t, 200 + 300 * (t < 0.5f ? t : 1 - t)};
    engine::Input::Queue({0, p, engine::FingerAction::Move});
    game.Engine().RunFrame(kDt);
    if (device) FinishGpu(*device);
  }
  state.counters["pieces"] = root->Puzzle()->ItemToPlace();
  state.SetLabel(game.LevelName());
}

void BM_DragFrame(benchmark::State& state) { DragFrames(state, &GlDevice()); }
BENCHMARK(BM_DragFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_DragFrameLogic(benchmark::State& state) { DragFrames(state, nullptr); }
BENCHMARK(BM_DragFrameLogic)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
