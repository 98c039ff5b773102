// Where a frame of the menu left alone spends its raster time, on the OpenGL backend at 1280x720
// (an offscreen context; on this machine that is Mesa's software renderer).
//
//   BM_MenuFrameBreakdown  one menu frame, each draw call waited for on its own: prints a table of
//                          the draws (target, shader, quads, pixels covered, time) and the
//                          frame's overdraw (pixels covered / window pixels) once
//   BM_MenuFrame           one whole menu frame (logic and drawing), waited for on the GPU
//   BM_MenuEngineFrame     one engine frame of the menu left alone, as the ambient rate runs it
//                          (1/15 s), drawn onto a deferred device and then discarded: the main
//                          thread's CPU time of a frame before its drawing is replayed
//
// The menu is the real one, booted from the start scene with a fixed frame time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gpu/DeferredGpuDevice.h"
#include "engine/render/gpu/OpenGlDevice.h"
#include "game/frame/Game.h"
#include "tests/engine/services/TempFolder.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kDt = 1.0 / 60.0;
constexpr int kWidth = 1280, kHeight = 720;

// A device in front of the GL device that, while `profiling`, waits for every draw call and
// records what it drew.
class ProfilingDevice : public engine::GpuDevice {
 public:
  struct Draw {
    uint32_t target;
    std::string program;
    size_t quads;
    double pixels;  // covered, summed over the quads, inside the viewport
    double ms;
  };

  explicit ProfilingDevice(engine::GpuDevice& real) : _real(real) {}
  bool profiling = false;
  std::vector<Draw> draws;

  std::string BackendName() const override { return _real.BackendName(); }
  engine::GpuTexture CreateTexture(int w, int h, engine::SamplerState s) override { return _real.CreateTexture(w, h, s); }
  void UpdateTexture(engine::GpuTexture t, engine::RectInt r, const engine::Color32* p, int row) override {
    _real.UpdateTexture(t, r, p, row);
  }
  bool HoldsRgb565() const override { return _real.HoldsRgb565(); }
  engine::GpuTexture CreateRgb565Texture(int w, int h, engine::SamplerState s) override {
    return _real.CreateRgb565Texture(w, h, s);
  }
  void UpdateRgb565Texture(engine::GpuTexture t, engine::RectInt r, const uint16_t* p, int row) override {
    _real.UpdateRgb565Texture(t, r, p, row);
  }
  void SetSampler(engine::GpuTexture t, engine::SamplerState s) override { _real.SetSampler(t, s); }
  void DestroyTexture(engine::GpuTexture t) override { _real.DestroyTexture(t); }
  engine::GpuRenderTarget CreateRenderTarget(int w, int h, engine::SamplerState s) override {
    return _real.CreateRenderTarget(w, h, s);
  }
  engine::GpuTexture RenderTargetTexture(engine::GpuRenderTarget t) const override { return _real.RenderTargetTexture(t); }
  void DestroyRenderTarget(engine::GpuRenderTarget t) override { _real.DestroyRenderTarget(t); }
  engine::GpuProgram CreateProgram(const engine::ShaderProgramDesc& desc) override {
    const engine::GpuProgram p = _real.CreateProgram(desc);
    _names[p.id] = desc.name;
    return p;
  }
  void DestroyProgram(engine::GpuProgram p) override { _real.DestroyProgram(p); }
  void BindTarget(engine::GpuRenderTarget t, engine::RectInt viewport) override {
    _target = t;
    _viewport = viewport;
    _real.BindTarget(t, viewport);
  }
  void Clear(engine::Color c) override {
    const auto start = Wait();
    _real.Clear(c);
    if (profiling)
      draws.push_back({_target.id, "(clear)", 0, double(_viewport.width) * _viewport.height, Since(start)});
  }
  void UploadQuads(const engine::QuadVertex* v, size_t count) override {
    _uploaded.assign(v, v + count * 4);
    _real.UploadQuads(v, count);
  }
  void DrawQuads(engine::GpuProgram p, const engine::Matrix4x4& vp, const engine::ShaderValue* values, size_t first,
                 size_t count) override {
    const auto start = Wait();
    _real.DrawQuads(p, vp, values, first, count);
    if (!profiling) return;
    double pixels = 0;
    for (size_t q = first; q < first + count; ++q) pixels += CoveredPixels(vp, &_uploaded[q * 4]);
    draws.push_back({_target.id, _names[p.id], count, pixels, Since(start)});
  }
  engine::Image ReadPixels(engine::GpuRenderTarget t, engine::RectInt r) override { return _real.ReadPixels(t, r); }

 private:
  Clock::time_point Wait() {
    if (profiling) _real.ReadPixels(_target, {0, 0, 1, 1});
    return Clock::now();
  }
  double Since(Clock::time_point start) {
    _real.ReadPixels(_target, {0, 0, 1, 1});
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  }
  // The area of the quad's screen-space bounding box inside the viewport (quads are rectangles,
  // mostly axis-aligned, in this game).
  double CoveredPixels(const engine::Matrix4x4& vp, const engine::QuadVertex* corners) const {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (int i = 0; i < 4; ++i) {
      const engine::Vector3 c = vp.MultiplyPoint({corners[i].x, corners[i].y, corners[i].z});
      const float x = _viewport.x + (c.x * 0.5f + 0.5f) * _viewport.width;
      const float y = _viewport.y + (c.y * 0.5f + 0.5f) * _viewport.height;
      x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
    x0 = std::max(x0, float(_viewport.x)), y0 = std::max(y0, float(_viewport.y));
    x1 = std::min(x1, float(_viewport.x + _viewport.width)), y1 = std::min(y1, float(_viewport.y + _viewport.height));
    return x1 > x0 && y1 > y0 ? double(x1 - x0) * (y1 - y0) : 0;
  }

  engine::GpuDevice& _real;
  std::map<uint32_t, std::string> _names;
  std::vector<engine::QuadVertex> _uploaded;
  engine::GpuRenderTarget _target{};
  engine::RectInt _viewport{};
};

struct Gl {
  std::unique_ptr<engine::Window> window;
  std::unique_ptr<engine::GpuDevice> device;
  std::unique_ptr<ProfilingDevice> profiling;
};

Gl& GlDevice() {
  static Gl gl = [] {
    Gl g;
    engine::WindowDesc desc;
    desc.width = kWidth;
    desc.height = kHeight;
    desc.hidden = true;
    desc.vsync = false;
    desc.frameRateLimit = 0;
    desc.profile = engine::GlProfile::Core33;
    g.window = std::make_unique<engine::Window>(desc);
    g.device = engine::CreateOpenGlDevice();
    g.profiling = std::make_unique<ProfilingDevice>(*g.device);
    return g;
  }();
  return gl;
}

// The booted game, left in the menu.
class MenuGame {
 public:
  explicit MenuGame(engine::GpuDevice& device) {
    engine::Log::SetEchoToStderr(false);
    engine::Screen::SetSize(kWidth, kHeight);
    engine::Application::SetContentRoots({PLUMWICK_BUILD_CONTENT, PLUMWICK_SOURCE_CONTENT});
    engine::ProjectSettings::LoadFromContent();
    plumwick::Game::ResetForTests();
    _engine = std::make_unique<engine::Engine>();
    engine::Input::Reset();
    engine::InputSystem::Install();
    engine::RenderSystem::Install(device);
    _engine->Scenes().LoadSceneNow("Initializing");
    for (int i = 0; i < 2000 && _engine->Scenes().GetActiveScene()->Name() != "Menu"; ++i) _engine->RunFrame(kDt);
    if (_engine->Scenes().GetActiveScene()->Name() != "Menu") throw std::runtime_error("the menu did not open");
    Frames(300);  // past its opening tweens
  }
  ~MenuGame() {
    _engine->Shutdown();
    _engine.reset();
    plumwick::Game::ResetForTests();
    engine::Input::Reset();
  }
  void Frames(int n, double dt = kDt) {
    for (int i = 0; i < n; ++i) _engine->RunFrame(dt);
  }

 private:
  testing_support::TempFolder _folder;  // the save folder while it lives
  std::unique_ptr<engine::Engine> _engine;
};

void BM_MenuFrameBreakdown(benchmark::State& state) {
  Gl& gl = GlDevice();
  MenuGame game(*gl.profiling);
  for (auto _ : state) {
    gl.profiling->draws.clear();
    gl.profiling->profiling = true;
    game.Frames(1);
    gl.profiling->profiling = false;
  }
  double ms = 0, windowPixels = 0, windowMs = 0;
  std::fprintf(stderr, "%-6s %-28s %6s %10s %8s\n", "target", "shader", "quads", "pixels", "ms");
  for (const auto& d : gl.profiling->draws) {
    std::fprintf(stderr, "%-6u %-28s %6zu %10.0f %8.3f\n", d.target, d.program.c_str(), d.quads, d.pixels, d.ms);
    ms += d.ms;
    if (d.target == 0) windowPixels += d.pixels, windowMs += d.ms;
  }
  std::fprintf(stderr, "draws %zu, %.2f ms waited for one by one; window: overdraw %.2f, %.2f ms\n",
               gl.profiling->draws.size(), ms, windowPixels / (kWidth * kHeight), windowMs);
  state.counters["overdraw"] = windowPixels / (kWidth * kHeight);
  state.counters["draws"] = double(gl.profiling->draws.size());
}
BENCHMARK(BM_MenuFrameBreakdown)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_MenuFrame(benchmark::State& state) {
  Gl& gl = GlDevice();
  MenuGame game(*gl.device);
  for (auto _ : state) {
    game.Frames(1);
    gl.device->ReadPixels({}, {0, 0, 1, 1});
  }
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_MenuEngineFrame(benchmark::State& state) {
  constexpr double kAmbientDt = 1.0 / 15.0;
  Gl& gl = GlDevice();
  engine::DeferredGpuDevice deferred(*gl.device);
  MenuGame game(deferred);
  game.Frames(30, kAmbientDt);  // the caches of the ambient rhythm warm
  deferred.Discard();
  for (auto _ : state) {
    game.Frames(1, kAmbientDt);
    deferred.Discard();
  }
}
// Its "CPU" column is the main thread's CPU time (the benchmark's thread, without the driver's).
BENCHMARK(BM_MenuEngineFrame)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace
