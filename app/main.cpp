// plumwick: the executable. Reads the flags, sets up the application facts, loads the first
// scene and runs the frame loop until the frame limit or a quit.
#include <chrono>
#include <cstdio>
#include <exception>
#include <thread>

#include "Options.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Input.h"
#include "engine/platform/TouchScript.h"

namespace {

int Run(const app::Options& options) {
  using engine::Application;
  std::vector<std::filesystem::path> roots(options.contentRoots.begin(), options.contentRoots.end());
  roots.emplace_back(PLUMWICK_BUILD_CONTENT);
  roots.emplace_back(PLUMWICK_SOURCE_CONTENT);
  Application::SetContentRoots(roots);
  engine::ProjectSettings::LoadFromContent();
  if (!options.dataDir.empty()) Application::SetPersistentDataPath(options.dataDir);
  if (!options.language.empty()) Application::OverrideSystemLanguage(options.language);
  if (options.seed) engine::Random::InitState(*options.seed);
  if (!options.headless) engine::Log::Info("No window driver in this build yet: running headless");

  engine::Engine engine;
  if (!options.script.empty()) engine::PlayTouchScript(engine::TouchScript::Load(options.script));
  engine::InputSystem::Install();
  engine.Scenes().LoadSceneNow(options.scene);

  using Clock = std::chrono::steady_clock;
  constexpr auto kFrame = std::chrono::microseconds(16667);  // 60 frames a second without a fixed time
  auto last = Clock::now();
  for (long long frame = 0; !options.frames || frame < *options.frames; ++frame) {
    if (Application::QuitRequested()) break;
    double dt;
    if (options.fixedDt) {
      dt = *options.fixedDt;
    } else {
      std::this_thread::sleep_until(last + kFrame);
      auto now = Clock::now();
      dt = std::chrono::duration<double>(now - last).count();
      last = now;
    }
    engine.RunFrame(dt);
  }
  engine::Scene* finalScene = engine.Scenes().GetActiveScene();
  engine::Log::Info("Stopped in scene \"" + (finalScene ? finalScene->Name() : std::string()) + "\" after " +
                    std::to_string(engine.FrameCount()) + " frames");
  engine.Shutdown();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  app::Options options;
  try {
    options = app::ParseOptions(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "plumwick: %s\n%s", e.what(), app::UsageText());
    return 2;
  }
  if (options.help) {
    std::fputs(app::UsageText(), stdout);
    return 0;
  }
  try {
    return Run(options);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("plumwick stopped: ") + e.what());
    return 1;
  }
}
