// plumwick: the executable. Reads the flags, sets up the application facts, opens the display
// (a window, or headless with the null GPU device or a hidden GL context for screenshots), loads
// the first scene and runs the frame loop until the frame limit or a quit.
#include <SDL2/SDL.h>

#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>

#include "ContentLocation.h"
#include "Display.h"
#include "EventFeed.h"
#include "FrameLoop.h"
#include "Options.h"
#include "Replay.h"
#include "StopSignals.h"
#include "engine/services/AdvertSdk.h"
#include "engine/services/ScreenAdvertPresenter.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Input.h"
#include "engine/platform/MonkeyTouches.h"
#include "engine/platform/Screen.h"
#include "engine/platform/TouchScript.h"
#include "engine/render/RenderSystem.h"
#include "game/devtools/Autoplayer.h"
#include "game/frame/BrokenSceneScreen.h"
#include "game/devtools/ContentChecker.h"
#include "game/devtools/ContentWatcher.h"
#include "game/devtools/LevelShortcut.h"
#include "game/devtools/OverlayControllerComponent.h"
#include "engine/render/gui/Gizmos.h"
#include "engine/render/gui/GuiPass.h"
#include "engine/platform/LargeBlocks.h"

using namespace plumwick;

namespace {

// The folder of the running executable with symbolic links resolved; empty when it cannot be told.
std::filesystem::path ExecutableDir() {
  char* base = SDL_GetBasePath();
  if (!base) return {};
  std::filesystem::path dir(base);
  SDL_free(base);
  return dir;
}

// The content beside the installed executable, else the build tree's; false when neither has it.
bool FindContent(const app::Options& options) {
  const std::vector<std::filesystem::path> extra(options.contentRoots.begin(), options.contentRoots.end());
  const auto places = app::ContentPlaces(ExecutableDir(), PLUMWICK_INSTALLED_CONTENT,
                                         {PLUMWICK_BUILD_CONTENT, PLUMWICK_SOURCE_CONTENT});
  try {
    engine::Application::SetContentRoots(app::FindContentRoots(extra, places));
  } catch (const app::ContentNotFound& e) {
    engine::Log::Error(e.what());
    return false;
  }
  std::string roots;
  for (const auto& root : engine::Application::ContentRoots()) roots += (roots.empty() ? "" : ", ") + root.string();
  engine::Log::Info("Content from " + roots);
  return true;
}

int Run(const app::Options& options) {
  using engine::Application;
  if (!FindContent(options)) return 1;
  engine::ProjectSettings::LoadFromContent();
  if (!options.dataDir.empty()) Application::SetPersistentDataPath(options.dataDir);
  if (!options.language.empty()) Application::OverrideSystemLanguage(options.language);
  if (options.seed) engine::Random::InitState(*options.seed);
  engine::LocalAdvertSdk::SetAdvertsDisabled(options.noAds);
  if (options.checkContent) {
    engine::Engine checking;
    return plumwick::ContentChecker::Run(std::cout);
  }

  std::unique_ptr<app::Display> opened;
  try {
    opened = std::make_unique<app::Display>(options);
  } catch (const engine::WindowError& e) {
    engine::Log::Error(std::string(options.headless ? "Cannot draw offscreen for the screenshots: "
                                                    : "Cannot open the window (--headless runs without one): ") +
                       e.what());
    return 1;
  }
  app::Display& display = *opened;  // outlives the engine: the engine's textures live on its device
  engine::Screen::SetSize(display.Width(), display.Height());
  // In a window, house adverts are drawn over the game; headless they run their time unseen.
  if (display.HasWindow()) engine::LocalAdvertSdk::SetSharedPresenter(std::make_shared<engine::ScreenAdvertPresenter>());

  engine::Engine engine;
  engine::RenderSystem& render = engine::RenderSystem::Install(display.Device());
  // A run in fixed steps plays the same frames on any machine: its pictures decode at once.
  render.SetBackgroundDecoding(!options.fixedDt);
  engine::GuiPass::Install(display.Device());
  engine::Gizmos::SetEnabled(options.gizmos);
  OverlayControllerComponent::SetDevToolsEnabled(options.devtools || PLUMWICK_DEVTOOLS_BUILD);
  if (!options.script.empty()) engine::PlayTouchScript(engine::TouchScript::Load(options.script));
  // With a level and the autoplayer the monkey's chaos is the autoplayer's: in the level only.
  const bool chaos = options.monkey && options.autoplay && options.level;
  if (options.monkey && !chaos) engine::PlayMonkey(*options.monkey);
  engine::InputSystem::Install();
  app::RecordRun(options, display.Width(), display.Height());
  if (options.watch)
    plumwick::ContentWatcher::Install({Application::ContentRoots(), std::filesystem::path(PLUMWICK_BUILD_CONTENT) / "resources"});
  if (options.level) plumwick::LevelShortcut::Install(*options.level);
  plumwick::Autoplayer* autoplayer = nullptr;
  if (options.autoplay) {
    plumwick::Autoplayer::Settings settings;
    if (options.autoplayPlatform)
      settings.touch = [&display](const engine::FingerEvent& e) {
        if (!app::EventFeed::PushTouch(e, {display.Width(), display.Height()}))
          engine::Log::Warning("[Autoplayer] the platform refused a touch event: " + std::string(SDL_GetError()));
      };
    if (chaos) {
      settings.chaosSeed = *options.monkey;
      settings.chaosFrames = options.monkeyFrames.value_or(600);
    }
    autoplayer = plumwick::Autoplayer::Install(settings);
  }
  try {
    engine.Scenes().LoadSceneNow(options.scene);
  } catch (const engine::SceneFileError& e) {
    plumwick::BrokenSceneScreen::Show(options.scene, e.what());
  }

  app::FrameLoop loop(options, display, engine);
  while (loop.RunOneFrame()) loop.WaitForNextFrame();
  if (app::StopSignalReceived()) engine::Log::Notice("Stopping: a signal asked the game to end");
  const size_t screenshotsWritten = loop.ScreenshotsWritten();
  engine::Scene* finalScene = engine.Scenes().GetActiveScene();
  engine::Log::Notice("Stopped in scene \"" + (finalScene ? finalScene->Name() : std::string()) + "\" after " +
                      std::to_string(engine.FrameCount()) + " frames");
  // The autoplayer's verdict, read before the engine (its owner) shuts down.
  int autoplayStatus = 0;
  if (autoplayer && !autoplayer->Finished()) {
    if (!autoplayer->Failed())
      engine::Log::Error("[Autoplayer] FAILED: the run stopped after " + std::to_string(engine.FrameCount()) +
                         " frames, before the level was finished");
    autoplayStatus = 3;
  }
  engine.Shutdown();
  if (plumwick::BrokenSceneScreen::Shown()) return 1;  // the screen and the log named the damage
  if (screenshotsWritten < options.screenshots.size()) {
    for (const auto& request : options.screenshots)
      if (static_cast<uint64_t>(request.frame) >= engine.FrameCount())
        engine::Log::Error("No screenshot " + request.file.string() + ": the run ended before frame " +
                           std::to_string(request.frame));
    return 1;
  }
  return autoplayStatus;
}

// Audio and video subsystems go before SDL itself; the audio device owns its subsystem.
void CloseSdl() {
  engine::AudioDevice::Instance().Close();
  SDL_Quit();
}

}  // namespace

int main(int argc, char** argv) {
  engine::ReturnLargeBlocksWhenFreed();
  app::Options options;
  try {
    options = app::ParseOptions(argc, argv);
    if (!options.replay.empty()) app::PrepareReplay(options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "plumwick: %s\n%s", e.what(), app::UsageText());
    return 2;
  }
  if (options.help) {
    std::fputs(app::UsageText(), stdout);
    return 0;
  }
  engine::Log::SetVerbose(options.verbose);
  app::InstallStopSignals();
  engine::SetJsonStopCheck(app::StopSignalReceived);  // a long parse at start-up gives way to a stop
  int code = 1;
  try {
    code = Run(options);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("plumwick stopped: ") + e.what());
  }
  CloseSdl();
  return code;
}
