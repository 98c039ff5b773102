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
//   BM_DragFramePartial the same drag through the frame pacer as the game loop runs it, in
//                     alternating blocks of frames: drawn only where it changed (the window keeps
//                     its back buffer) and drawn whole; beside them a bare program of its own GL
//                     calls drawing a picture and a piece of the dragged piece's size along the
//                     same path, whole and only inside the piece's old and new rectangle (the
//                     floor). Counters: CPU milliseconds of the whole process per frame (the
//                     driver's threads included), GPU work waited for; partial_over_floor; the
//                     mean area drawn in part; and differing_pixels between a frame drawn in part
//                     and the same frame drawn whole (PLUMWICK_DRAG_SHOTS=<folder> saves both).
//
// The level is "Level1" when its scene exists, else a stand-in picture of the menu's art.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <vector>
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
#include "engine/render/FramePacer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/gpu/DeferredGpuDevice.h"
#include "engine/platform/Gl.h"
#include "engine/render/gpu/NullGpuDevice.h"
#include "engine/render/gpu/OpenGlDevice.h"
#include "engine/render/DirtyRegions.h"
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

double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Where the finger is in frame `step` of the drag: wandering over the picture, far from the
// piece's place, so the drag never ends.
engine::Vector2 FingerAt(int step) {
  const float t = static_cast<float>(step % 120) / 120.0f;
  return {400 + 600 * t, 200 + 300 * (t < 0.5f ? t : 1 - t)};
}

// The floor: a program that draws an opaque 1280x720 picture and a blended piece over it with
// its own few GL calls, no engine in between.
class BareDrag {
 public:
  BareDrag(int pieceWidth, int pieceHeight) : _pieceWidth(pieceWidth), _pieceHeight(pieceHeight) {
    const char* vertex =
        "#version 330 core\nlayout(location = 0) in vec2 p;\nlayout(location = 1) in vec2 t;\nout vec2 uv;\n"
        "void main() { uv = t; gl_Position = vec4(p, 0.0, 1.0); }\n";
    const char* fragment =
        "#version 330 core\nin vec2 uv;\nuniform sampler2D picture;\nout vec4 colour;\n"
        "void main() { colour = texture(picture, uv); }\n";
    _program = glCreateProgram();
    for (auto [kind, source] : {std::pair{GL_VERTEX_SHADER, vertex}, std::pair{GL_FRAGMENT_SHADER, fragment}}) {
      const GLuint shader = glCreateShader(kind);
      glShaderSource(shader, 1, &source, nullptr);
      glCompileShader(shader);
      glAttachShader(_program, shader);
      glDeleteShader(shader);
    }
    glLinkProgram(_program);
    glGenVertexArrays(1, &_vertexArray);
    glBindVertexArray(_vertexArray);
    glGenBuffers(1, &_buffer);
    glBindBuffer(GL_ARRAY_BUFFER, _buffer);
    const float back[] = {-1, -1, 0, 0, 1, -1, 1, 0, 1, 1, 1, 1, -1, 1, 0, 1};
    glBufferData(GL_ARRAY_BUFFER, 32 * sizeof(float), nullptr, GL_DYNAMIC_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof back, back);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glGenBuffers(1, &_indices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indices);
    const GLushort order[] = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof order, order, GL_STATIC_DRAW);
    std::vector<uint32_t> pixels(1280 * 720);
    for (int y = 0; y < 720; ++y)
      for (int x = 0; x < 1280; ++x) pixels[y * 1280 + x] = 0xff000000u | (y / 3) << 8 | (x / 5);
    _backTexture = MakeTexture(1280, 720, pixels);
    pixels.assign(size_t(pieceWidth) * pieceHeight, 0);
    for (int y = 0; y < pieceHeight; ++y)  // an ellipse with a soft edge
      for (int x = 0; x < pieceWidth; ++x) {
        const float dx = (x + 0.5f) / pieceWidth * 2 - 1, dy = (y + 0.5f) / pieceHeight * 2 - 1;
        const float inside = std::clamp((1 - std::sqrt(dx * dx + dy * dy)) * 20, 0.0f, 1.0f);
        pixels[size_t(y) * pieceWidth + x] = uint32_t(inside * 255) << 24 | 0x3399ffu;
      }
    _pieceTexture = MakeTexture(pieceWidth, pieceHeight, pixels);
  }
  ~BareDrag() {
    glDeleteTextures(1, &_backTexture);
    glDeleteTextures(1, &_pieceTexture);
    glDeleteBuffers(1, &_buffer);
    glDeleteBuffers(1, &_indices);
    glDeleteVertexArrays(1, &_vertexArray);
    glDeleteProgram(_program);
  }

  // Draws the frame with the piece's middle at `at` (pixels from the bottom-left): whole, or only
  // inside the rectangle round where the piece was and is.
  void Frame(engine::Vector2 at, bool partial) {
    const engine::RectInt is{int(at.x) - _pieceWidth / 2, int(at.y) - _pieceHeight / 2, _pieceWidth, _pieceHeight};
    glViewport(0, 0, 1280, 720);
    glUseProgram(_program);
    glBindVertexArray(_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, _buffer);
    const float x0 = is.x / 640.0f - 1, x1 = (is.x + is.width) / 640.0f - 1;
    const float y0 = is.y / 360.0f - 1, y1 = (is.y + is.height) / 360.0f - 1;
    const float piece[] = {x0, y0, 0, 0, x1, y0, 1, 0, x1, y1, 1, 1, x0, y1, 0, 1};
    glBufferSubData(GL_ARRAY_BUFFER, 16 * sizeof(float), sizeof piece, piece);
    if (partial) {
      const int left = std::min(is.x, _was.x) - 1, bottom = std::min(is.y, _was.y) - 1;
      const int right = std::max(is.x + is.width, _was.x + _was.width) + 1;
      const int top = std::max(is.y + is.height, _was.y + _was.height) + 1;
      glEnable(GL_SCISSOR_TEST);
      glScissor(left, bottom, right - left, top - bottom);
      _drawnArea += double(right - left) * (top - bottom);
    } else {
      glClearColor(0, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT);
    }
    glDisable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, _backTexture);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindTexture(GL_TEXTURE_2D, _pieceTexture);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, reinterpret_cast<void*>(6 * sizeof(GLushort)));
    glDisable(GL_SCISSOR_TEST);
    uint8_t pixel[4];
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);  // waits for the GPU
    _was = is;
  }
  double DrawnArea() const { return _drawnArea; }

 private:
  static GLuint MakeTexture(int width, int height, const std::vector<uint32_t>& pixels) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return texture;
  }

  int _pieceWidth, _pieceHeight;
  engine::RectInt _was{};
  double _drawnArea = 0;
  GLuint _program = 0, _vertexArray = 0, _buffer = 0, _indices = 0, _backTexture = 0, _pieceTexture = 0;
};

// The window pixels the dragged piece covers: a unit quad scaled to its size, through the camera
// that sees its layer (its shadow left out).
engine::Vector2 DraggedPieceSize(engine::Transform* dragged) {
  const engine::Vector3 at = dragged->Position(), size = dragged->LossyScale();
  for (engine::Camera* camera : engine::Camera::AllCameras()) {
    if (!camera->SeesLayer(dragged->Owner().Layer()) || camera->TargetTexture()) continue;
    const engine::Vector3 a = camera->WorldToScreenPoint({at.x - size.x / 2, at.y - size.y / 2, at.z});
    const engine::Vector3 b = camera->WorldToScreenPoint({at.x + size.x / 2, at.y + size.y / 2, at.z});
    if (b.x > a.x && b.y > a.y) return {b.x - a.x, b.y - a.y};
  }
  throw std::runtime_error("no camera shows the dragged piece");
}

void BM_DragFramePartial(benchmark::State& state) {
  constexpr int kBlock = 20;  // frames of each kind in turn
  engine::GpuDevice& gl = GlDevice();
  engine::DeferredGpuDevice deferred(gl);
  BenchGame game(&deferred);
  plumwick::SpaceRoot* root = game.OpenLevel();
  StartDrag(game, root);
  deferred.Discard();
  engine::Transform* items = root->IngameMenu()->PuzzleItems();
  engine::Transform* dragged = items->GetChild(0)->Owner().GetComponent<plumwick::DragPuzzleItem>()->GetDragged();
  engine::FramePacer pacer(deferred);
  std::optional<BareDrag> bare;

  int step = 0;
  double now = 0, engineMs = 0;
  // One frame of the game's loop; its CPU time when `counted`.
  const auto gameFrame = [&](bool partial) {
    engine::Input::Queue({0, FingerAt(step++), engine::FingerAction::Move});
    const double start = ProcessCpuMs();
    game.Engine().RunFrame(kDt);
    if (partial) engineMs += ProcessCpuMs() - start;
    now += kDt;
    pacer.FrameRan(now);
    FinishGpu(gl);
    pacer.SetBackBufferKept(partial);
    return ProcessCpuMs() - start;
  };
  const auto bareFrame = [&](bool partial) {
    const double start = ProcessCpuMs();
    bare->Frame(FingerAt(step++), partial);
    return ProcessCpuMs() - start;
  };
  for (int i = 0; i < 60; ++i) gameFrame(false);  // the piece has grown to its size on the picture
  const engine::Vector2 pieceSize = DraggedPieceSize(dragged);
  bare.emplace(int(pieceSize.x), int(pieceSize.y));
  gl.ForgetGlState();
  double partialMs = 0, wholeMs = 0, floorMs = 0, floorWholeMs = 0, partialArea = 0;
  double partialDraws = 0, partialClears = 0;
  long long partialFrames = 0, partialShown = 0, blocks = 0;
  for (auto _ : state) {
    ++blocks;
    gameFrame(true);  // drawn whole (the bare program drew last), the window keeps it from here
    for (int i = 0; i < kBlock; ++i) {
      gl.ResetStats();
      partialMs += gameFrame(true);
      partialDraws += double(gl.DrawCallCount());
      partialClears += double(gl.ClearCount());
      ++partialFrames;
      partialShown += !pacer.ShownRegions().empty();
      partialArea += double(engine::AreaOf(pacer.ShownRegions()));
    }
    for (int i = 0; i < kBlock; ++i) wholeMs += gameFrame(false);
    gl.ForgetGlState();
    bareFrame(false);
    for (int i = 0; i < kBlock; ++i) floorMs += bareFrame(true);
    for (int i = 0; i < kBlock; ++i) floorWholeMs += bareFrame(false);
    gl.ForgetGlState();
  }
  const double frames = double(blocks) * kBlock;
  state.counters["partial_ms"] = partialMs / frames;
  state.counters["whole_ms"] = wholeMs / frames;
  state.counters["floor_ms"] = floorMs / frames;
  state.counters["floor_whole_ms"] = floorWholeMs / frames;
  state.counters["partial_over_floor"] = partialMs / floorMs;
  state.counters["partial_shown"] = double(partialShown) / double(partialFrames);  // share drawn in part
  state.counters["partial_kpx"] = partialArea / double(std::max(partialShown, 1ll)) / 1000;
  state.counters["partial_engine_ms"] = engineMs / frames;  // of partial_ms: the engine's frame before its drawing goes to the GPU
  state.counters["partial_draws"] = partialDraws / frames;  // draw calls on the GL device
  state.counters["partial_clears"] = partialClears / frames;
  state.counters["floor_kpx"] = bare->DrawnArea() / frames / 1000;

  // A frame drawn in part against the same frame drawn whole, pixel for pixel.
  gameFrame(true);
  gameFrame(true);
  const double comparedInPart = pacer.ShownRegions().empty() ? 0 : 1;
  const engine::Image inPart = gl.ReadPixels({}, {0, 0, 1280, 720});
  engine::RenderSystem::Current()->Render();
  deferred.Submit();
  engine::RenderSystem::Current()->Quads().ResetFingerprint();
  const engine::Image whole = gl.ReadPixels({}, {0, 0, 1280, 720});
  long long differing = 0;
  for (int y = 0; y < 720; ++y)
    for (int x = 0; x < 1280; ++x) {
      const engine::Color32 a = inPart.At(x, y), b = whole.At(x, y);
      differing += a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a;
    }
  state.counters["differing_pixels"] = double(differing);
  state.counters["compared_in_part"] = comparedInPart;
  if (const char* shots = std::getenv("PLUMWICK_DRAG_SHOTS")) {
    inPart.SavePng(std::filesystem::path(shots) / "drag_partial.png");
    whole.SavePng(std::filesystem::path(shots) / "drag_whole.png");
  }
  bare.reset();
  gl.ForgetGlState();
  state.SetLabel(game.LevelName() + ", piece " + std::to_string(int(pieceSize.x)) + "x" +
                 std::to_string(int(pieceSize.y)) + " px");
}
// Each iteration is a block of each of the four kinds; the counters are per frame.
BENCHMARK(BM_DragFramePartial)->Iterations(12)->Unit(benchmark::kMillisecond);

}  // namespace
