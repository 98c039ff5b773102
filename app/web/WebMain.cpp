// plumwick in a page: the executable of the web build. The page's address gives the flags (the
// few a player's link may set), the browser gives the language and the screen, the save folder is
// filled from the browser's storage, and then the browser calls the frame loop once per frame.
//
// Notes
// - Nothing here blocks: main returns once the save folder is asked for, the game starts in the
//   storage's callback, and each animation frame of the browser runs one frame of the game.
// - Everything the game keeps lives on the heap (WebGame): main's stack is gone while it runs.
// - The page learns what happens through Module.plumwickStarted() and Module.plumwickStopped(code)
//   (web/shell.html); the exit code is the desktop game's (3: the autoplayer did not finish).
#include <SDL2/SDL.h>
#include <emscripten.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "app/Display.h"
#include "app/FrameLoop.h"
#include "app/Options.h"
#include "app/web/PageAddress.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/platform/web/PersistentStorage.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gui/GuiPass.h"
#include "engine/services/AdvertSdk.h"
#include "engine/services/ScreenAdvertPresenter.h"
#include "app/EventFeed.h"
#include "game/devtools/Autoplayer.h"
#include "game/devtools/LevelShortcut.h"

namespace {

// Where cmake/Web.cmake puts the content in the page's file system.
constexpr const char* kBuiltContent = "/content/build";
constexpr const char* kSourceContent = "/content/source";

struct WebGame {
  app::Options options;
  std::unique_ptr<app::Display> display;
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<app::FrameLoop> loop;
  plumwick::Autoplayer* autoplayer = nullptr;
};

WebGame* game = nullptr;

std::string BrowserText(const char* script) {
  char* text = emscripten_run_script_string(script);
  return text ? text : "";
}

void TellPage(int code) {
  EM_ASM({ if (Module.plumwickStopped) Module.plumwickStopped($0); }, code);
}

void Stop() {
  emscripten_cancel_main_loop();
  int code = 0;
  if (game->autoplayer && !game->autoplayer->Finished()) {
    if (!game->autoplayer->Failed())
      engine::Log::Error("[Autoplayer] FAILED: the run stopped after " + std::to_string(game->engine->FrameCount()) +
                         " frames, before the level was finished");
    code = 3;
  }
  engine::Scene* finalScene = game->engine->Scenes().GetActiveScene();
  engine::Log::Info("Stopped in scene \"" + (finalScene ? finalScene->Name() : std::string()) + "\" after " +
                    std::to_string(game->engine->FrameCount()) + " frames");
  game->loop.reset();
  game->engine->Shutdown();
  game->engine.reset();
  game->display.reset();
  engine::AudioDevice::Instance().Close();
  TellPage(code);
}

void Frame(void*) {
  try {
    if (!game->loop->RunOneFrame()) Stop();
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("plumwick stopped: ") + e.what());
    emscripten_cancel_main_loop();
    TellPage(1);
  }
}

// Runs once the save folder holds what the browser kept.
void Start(void*) {
  using engine::Application;
  try {
    Application::SetContentRoots({kBuiltContent, kSourceContent});
    engine::ProjectSettings::LoadFromContent();
    Application::SetPersistentDataPath(engine::web::kPersistentFolder);
    const app::Options& options = game->options;
    if (!options.language.empty()) Application::OverrideSystemLanguage(options.language);
    engine::LocalAdvertSdk::SetAdvertsDisabled(options.noAds);

    game->display = std::make_unique<app::Display>(options);
    app::Display& display = *game->display;
    engine::Screen::SetSize(display.Width(), display.Height());
    engine::LocalAdvertSdk::SetSharedPresenter(std::make_shared<engine::ScreenAdvertPresenter>());

    game->engine = std::make_unique<engine::Engine>();
    engine::RenderSystem::Install(display.Device());
    engine::GuiPass::Install(display.Device());
    engine::InputSystem::Install();
    if (options.level) plumwick::LevelShortcut::Install(*options.level);
    if (options.autoplay) {
      plumwick::Autoplayer::Settings settings;
      if (options.autoplayPlatform)
        settings.touch = [&display](const engine::FingerEvent& e) {
          if (!app::EventFeed::PushTouch(e, {display.Width(), display.Height()}))
            engine::Log::Warning("[Autoplayer] the page refused a touch event");
        };
      game->autoplayer = plumwick::Autoplayer::Install(settings);
    }
    game->engine->Scenes().LoadSceneNow(options.scene);
    game->loop = std::make_unique<app::FrameLoop>(game->options, display, *game->engine);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("plumwick cannot start: ") + e.what());
    TellPage(1);
    return;
  }
  EM_ASM({ if (Module.plumwickStarted) Module.plumwickStarted(); });
  // 0 frames a second: the browser's animation frames, as often as the screen shows them.
  emscripten_set_main_loop_arg(Frame, nullptr, 0, false);
}

}  // namespace

int main() {
  game = new WebGame;  // kept for the page's life
  // The page's log goes to the browser's developer console, which no child or parent reads: it
  // keeps every line, as the desktop's --verbose does (the browser test reads them there).
  engine::Log::SetVerbose(true);
  try {
    game->options = app::web::OptionsFromPageAddress(BrowserText("location.search"));
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("The page's address asks for what the game cannot do: ") + e.what());
    TellPage(2);
    return 0;
  }
  // The window fills the page; SDL follows the page's size from then on.
  game->options.windowWidth = std::max(1, std::atoi(BrowserText("String(window.innerWidth)").c_str()));
  game->options.windowHeight = std::max(1, std::atoi(BrowserText("String(window.innerHeight)").c_str()));
  // The device language, as the desktop reads it from LANG ("de-AT" reads as German).
  const std::string language = BrowserText("navigator.language || ''");
  if (!language.empty()) setenv("LANG", language.c_str(), 1);
  engine::web::MountPersistentStorage(Start, nullptr);
  return 0;
}
