#include "Display.h"

#include <SDL2/SDL.h>

#include <cstdlib>

#include "WindowIcon.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/render/Screenshot.h"
#include "game/Plumwick.h"

namespace app {
namespace {

bool HasDesktopDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

}  // namespace

Display::Display(const Options& options) : _headlessWidth(options.windowWidth), _headlessHeight(options.windowHeight) {
  if (options.headless && options.screenshots.empty()) {
    _device = engine::CreateNullGpuDevice();
    if (!options.fixedDt) _deferred = std::make_unique<engine::DeferredGpuDevice>(*_device);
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
    _visible = true;
  }
  _window = std::make_unique<engine::Window>(desc);
  if (_visible) SetWindowIcon(_window->Handle(), engine::Application::FindContent(kWindowIconFile));
  _device = engine::CreateOpenGlDevice();
  if (!options.fixedDt) _deferred = std::make_unique<engine::DeferredGpuDevice>(*_device);
  _events = std::make_unique<EventFeed>(*_window);
  if (_visible) _partial = std::make_unique<engine::PartialPresent>();
}

Display::~Display() {
  // The device's GL objects go while their context is still current.
  _deferred.reset();
  _device.reset();
  _window.reset();
}

int Display::Width() const { return _window ? _window->DrawableSize().width : _headlessWidth; }
int Display::Height() const { return _window ? _window->DrawableSize().height : _headlessHeight; }

void Display::PumpEvents() {
  if (_events) _events->Pump();
}

void Display::WaitForEvent(double seconds) {
  const int ms = seconds > 0 ? static_cast<int>(seconds * 1000 + 0.5) : 0;
  if (ms <= 0) return;
  if (_window) SDL_WaitEventTimeout(nullptr, ms);
  else SDL_Delay(static_cast<Uint32>(ms));
}

void Display::WaitForPresentedFrame() {
  if (_window) _window->WaitForPresentedFrame();
}

void Display::SaveScreenshot(const std::filesystem::path& file) const {
  engine::SaveScreenshot(*_device, Width(), Height(), file);
}

void Display::PresentParts(const std::vector<engine::RectInt>& regions) {
  if (!CanShowParts()) return Present();
  _partial->Present(regions, Width(), Height());
  _window->FencePresentedFrame();
}

void Display::Present() {
  if (!_window) return;
  _window->SwapBuffers();
  // The start-up benchmark waits for this line; it is the moment the player first sees the game.
  if (!_presented) engine::Log::Info("First frame shown");
  _presented = true;
  // A minimised window may not wait for the display at all: keep the loop from spinning.
  if (_visible && (SDL_GetWindowFlags(_window->Handle()) & SDL_WINDOW_MINIMIZED)) SDL_Delay(16);
}

}  // namespace app
