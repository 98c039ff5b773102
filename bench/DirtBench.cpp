// Rubbing dirt: the frame time of the game's logic while a finger rubs a full-screen dirt sprite
// whose mask is 512 x 512 texels, the upload of the stamped rectangle included. Goal: under 1 ms
// a frame.
//
//   Rub/GL    the mask has a copy on an OpenGL device (hidden offscreen context): every stamp's
//             rectangle is written into the texture and sent to the GPU
//   Rub/Null  the same on the null device (no upload): the difference is what the upload costs
// Every frame the finger moves 0.12 world units along a circle over the dirt, so every frame
// stamps (a stamp needs more than 0.05 units of movement). Reported: ms_per_frame, and
// clean_share at the end (to see that the rubbing did its work).
//
// Run with SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneReader.h"
#include "engine/platform/Input.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/gpu/GpuDevice.h"
#include "game/input/InputHit.h"
#include "game/interactions/DirtActionController.h"

namespace {

constexpr const char* kScene = R"({"objects": [
  {"name": "Camera", "transform": {"localPosition": [0, 0, -10]},
   "components": [{"type": "Camera", "orthographicSize": 3.6, "main": true}]},
  {"name": "Dirt",
   "components": [{"type": "DirtActionController", "_stageOrder": 0, "_dirtRenderer": {"object": "Dirt/Picture"},
                   "_ragRenderer": {"object": "Dirt/Rag"}, "_clearThreshold": 2},
                  {"type": "BoxCollider2D", "size": [12.8, 7.2], "isTrigger": true}],
   "children": [{"name": "Picture", "components": [{"type": "SpriteRenderer"}]},
                {"name": "Rag", "active": false, "components": [{"type": "SpriteRenderer"}]}]}
]})";

void Rub(benchmark::State& state, bool withGl) {
  engine::Application::SetContentRoots({PLUMWICK_BUILD_CONTENT, PLUMWICK_SOURCE_CONTENT});
  engine::ProjectSettings::LoadFromContent();
  std::unique_ptr<engine::Window> window;
  std::unique_ptr<engine::GpuDevice> device;
  if (withGl) {
    try {
      window = engine::Window::CreateHiddenContext(engine::GlProfile::Auto);
      device = engine::CreateOpenGlDevice();
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      return;
    }
  } else {
    device = engine::CreateNullGpuDevice();
  }
  {
    engine::Engine engine;
    engine::Input::Reset();
    engine::InputSystem::Install();
    // A full-screen dirt: 512 x 512 texels over 12.8 x 12.8 units; the rag is 72 x 72.
    engine::Texture dirtTexture(512, 512, engine::Color32{120, 90, 40, 255});
    auto dirtSprite = engine::Sprite::Create(&dirtTexture, {}, {0.5f, 0.5f}, 40);
    engine::Texture ragTexture(72, 72, engine::Color32{255, 255, 255, 255});
    for (int y = 0; y < 72; ++y)
      for (int x = 0; x < 72; ++x) {
        const float d = std::hypot(x - 35.5f, y - 35.5f) / 36;
        ragTexture.SetPixel(x, y, {1, 1, 1, d < 0.6f ? 1 : std::fmax(0.0f, (1 - d) / 0.4f)});
      }
    auto ragSprite = engine::Sprite::Create(&ragTexture);
    auto roots = engine::SceneReader::BuildScene(nlohmann::json::parse(kScene), "DirtBench",
                                                 engine.Scenes().GetActiveScene());
    engine::Transform& dirtRoot = roots[1]->GetTransform();
    dirtRoot.Find("Picture")->Owner().GetComponent<engine::SpriteRenderer>()->SetSprite(dirtSprite.get());
    dirtRoot.Find("Rag")->Owner().GetComponent<engine::SpriteRenderer>()->SetSprite(ragSprite.get());
    engine.Awaken(roots);
    auto* dirt = roots[1]->GetComponent<plumwick::DirtActionController>();
    dirt->MaskTexture()->GpuTextureFor(*device);  // the mask's GPU copy, as the first draw makes it

    engine::Input::Queue({0, {640, 360}, engine::FingerAction::Down});
    engine.RunFrame(1.0 / 60);
    plumwick::InputHit hit;
    hit.clickedObject = roots[1];
    roots[1]->SendMessage(plumwick::kOnInputDown, hit);

    double seconds = 0;
    int64_t frames = 0;
    float angle = 0;
    for (auto _ : state) {
      angle += 0.04f;
      const float radius = 1 + 2.2f * (0.5f + 0.5f * std::sin(angle * 0.13f));
      engine::Vector2 p{640 + 100 * radius * std::cos(angle), 360 + 100 * radius * std::sin(angle)};
      engine::Input::Queue({0, p, engine::FingerAction::Move});
      auto start = std::chrono::steady_clock::now();
      engine.RunFrame(1.0 / 60);
      seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      ++frames;
    }
    state.counters["ms_per_frame"] = frames ? 1000 * seconds / frames : 0;
    state.counters["clean_share"] = dirt->CleanPercent();
    engine::Input::Reset();
  }
}

void Rub_GL(benchmark::State& state) { Rub(state, true); }
void Rub_Null(benchmark::State& state) { Rub(state, false); }

BENCHMARK(Rub_GL)->Name("Rub/GL")->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK(Rub_Null)->Name("Rub/Null")->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace
