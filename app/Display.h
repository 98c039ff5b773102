// Display: where the game's frames go — a window on the desktop, a hidden window whose frames are
// only read back for screenshots (headless with --screenshot), or nothing at all (headless: the
// null GPU device does the drawing work without pixels).
//
// Notes
// - Headless screenshots need GL without a display: when no display is set (no DISPLAY or
//   WAYLAND_DISPLAY) and SDL_VIDEODRIVER is not chosen, SDL's "offscreen" driver is used (EGL on
//   Mesa, no X server). Under xvfb-run the hidden window is a real X window.
// - Only a visible window paces frames (vsync, or the window's frame-interval wait); the caller
//   paces the others.
// - Real-time runs (no fixed frame time) draw through a DeferredGpuDevice, so that the frame
//   loop's pacer can drop a frame that shows nothing new; fixed-step runs draw directly.
#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "EventFeed.h"
#include "Options.h"
#include "engine/render/PartialPresent.h"
#include "engine/platform/Window.h"
#include "engine/render/gpu/DeferredGpuDevice.h"
#include "engine/render/gpu/GpuDevice.h"

namespace app {

class Display {
 public:
  // Opens what the options ask for; throws engine::WindowError when a window or GL context
  // cannot be had.
  explicit Display(const Options& options);
  ~Display();

  engine::GpuDevice& Device() const { return _deferred ? *_deferred : *_device; }
  // The device that holds frames back in real-time runs; nullptr in fixed-step runs.
  engine::DeferredGpuDevice* Deferred() const { return _deferred.get(); }
  bool HasWindow() const { return _window != nullptr; }
  // True when Present() waits for the display, so the loop needs no wait of its own.
  bool PacesFrames() const { return _window && _visible; }
  int Width() const;
  int Height() const;

  // Feeds the window's events to the input (nothing without a window).
  void PumpEvents();
  // Writes a PNG of the frame just drawn (before Present).
  void SaveScreenshot(const std::filesystem::path& file) const;
  // Shows the frame just drawn.
  void Present();
  // True when PresentParts can show parts of the frame and keep the back buffer as drawn.
  bool CanShowParts() const { return _partial && _partial->CanShowParts(); }
  // Shows `regions` of the frame just drawn (all of it when empty), keeping the back buffer.
  void PresentParts(const std::vector<engine::RectInt>& regions);
  // True when Present keeps the back buffer as drawn.
  bool PresentKeepsBackBuffer() const { return _partial && _partial->SwapKeepsBackBuffer(); }
  // Sleeps until an event arrives or `seconds` pass (without a window: just sleeps).
  void WaitForEvent(double seconds);
  // Waits until the frame presented last has been drawn, before the next one is drawn.
  void WaitForPresentedFrame();
  // True when the window asked to be drawn again since the last call.
  bool TakeRedrawAsked() { return _events && _events->TakeRedrawAsked(); }

 private:
  std::unique_ptr<engine::Window> _window;
  std::unique_ptr<engine::GpuDevice> _device;
  std::unique_ptr<engine::DeferredGpuDevice> _deferred;
  std::unique_ptr<EventFeed> _events;
  std::unique_ptr<engine::PartialPresent> _partial;
  bool _visible = false;
  bool _presented = false;
  int _headlessWidth = 0, _headlessHeight = 0;
};

}  // namespace app
