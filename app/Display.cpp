#include "Display.h"

#include <SDL2/SDL.h>

#include <cstdlib>

#include "WindowIcon.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/render/Screenshot.h"
#include "game/Plumwick.h"
#ifdef __EMSCRIPTEN__
#include "engine/platform/web/CanvasDrawing.h"
#endif

namespace app {
namespace {

bool HasDesktopDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

}  // namespace

Display::Display(const Options& options) : headlessWidth_(options.windowWidth), headlessHeight_(options.windowHeight) {
  if (options.headless && options.screenshots.empty()) {
    device_ = engine::CreateNullGpuDevice();
    if (!options.fixedDt) deferred_ = std::make_unique<engine::DeferredGpuDevice>(*device_);
    // Touches pushed as the platform's own events need SDL's event queue, even with no window.
    if (options.autoplayPlatform && SDL_InitSubSystem(SDL_INIT_EVENTS) == 0) {
      eventsOnly_ = true;
      events_ = std::make_unique<EventFeed>(engine::IntSize{headlessWidth_, headlessHeight_});
    }
    return;
  }
  engine::WindowDesc desc;
  desc.title = plumwick::WindowTitle();
  desc.width = options.windowWidth;
  desc.height = options.windowHeight;
  if (options.headless) {
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    if (!(chosen && *chosen) && !HasDesktopDisplay()) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    desc.hidden = true;
    desc.resizable = false;
    desc.vsync = false;
    desc.frameRateLimit = 0;
  } else {
    desc.fullscreen = options.fullscreen;
    visible_ = true;
  }
  window_ = std::make_unique<engine::Window>(desc);
  if (visible_) SetWindowIcon(window_->Handle(), engine::Application::FindContent(kWindowIconFile));
  device_ = engine::CreateOpenGlDevice();
  if (!options.fixedDt) deferred_ = std::make_unique<engine::DeferredGpuDevice>(*device_);
  events_ = std::make_unique<EventFeed>(*window_);
  if (visible_) partial_ = std::make_unique<engine::PartialPresent>();
}

Display::~Display() {
  // The device's GL objects go while their context is still current.
  deferred_.reset();
  device_.reset();
  window_.reset();
  events_.reset();
  if (eventsOnly_) SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

int Display::Width() const { return window_ ? window_->DrawableSize().width : headlessWidth_; }
int Display::Height() const { return window_ ? window_->DrawableSize().height : headlessHeight_; }

bool Display::PresentKeepsBackBuffer() const {
#ifdef __EMSCRIPTEN__
  return window_ && engine::web::CanvasKeepsDrawing();
#else
  return partial_ && partial_->SwapKeepsBackBuffer();
#endif
}

bool Display::Hidden() const {
  return window_ && visible_ && (SDL_GetWindowFlags(window_->Handle()) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED));
}

bool Display::EventsWaiting() const { return events_ && SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT); }

void Display::PumpEvents() {
  if (events_) events_->Pump();
}

void Display::WaitForEvent(double seconds) {
  const int ms = seconds > 0 ? static_cast<int>(seconds * 1000 + 0.5) : 0;
  if (ms <= 0) return;
  if (window_) SDL_WaitEventTimeout(nullptr, ms);
  else SDL_Delay(static_cast<Uint32>(ms));
}

void Display::WaitForPresentedFrame() {
  if (window_) window_->WaitForPresentedFrame();
}

void Display::SaveScreenshot(const std::filesystem::path& file) const {
  engine::SaveScreenshot(*device_, Width(), Height(), file);
}

void Display::PresentParts(const std::vector<engine::RectInt>& regions) {
  if (!CanShowParts()) return Present();
  partial_->Present(regions, Width(), Height());
  window_->FencePresentedFrame();
}

void Display::Present() {
  if (!window_) return;
  window_->SwapBuffers();
  // The start-up benchmark waits for this line; it is the moment the player first sees the game.
  if (!presented_) engine::Log::Info("First frame shown");
  presented_ = true;
  // A minimised window may not wait for the display at all: keep the loop from spinning.
  if (visible_ && (SDL_GetWindowFlags(window_->Handle()) & SDL_WINDOW_MINIMIZED)) SDL_Delay(16);
}

}  // namespace app
