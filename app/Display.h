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
#pragma once

#include <filesystem>
#include <memory>

#include "EventFeed.h"
#include "Options.h"
#include "engine/platform/Window.h"
#include "engine/render/gpu/GpuDevice.h"

namespace app {

class Display {
 public:
  // Opens what the options ask for; throws engine::WindowError when a window or GL context
  // cannot be had.
  explicit Display(const Options& options);
  ~Display();

  engine::GpuDevice& Device() const { return *device_; }
  bool HasWindow() const { return window_ != nullptr; }
  // True when Present() waits for the display, so the loop needs no wait of its own.
  bool PacesFrames() const { return window_ && visible_; }
  int Width() const;
  int Height() const;

  // Feeds the window's events to the input (nothing without a window).
  void PumpEvents();
  // Writes a PNG of the frame just drawn (before Present).
  void SaveScreenshot(const std::filesystem::path& file) const;
  // Shows the frame just drawn.
  void Present();

 private:
  std::unique_ptr<engine::Window> window_;
  std::unique_ptr<engine::GpuDevice> device_;
  std::unique_ptr<EventFeed> events_;
  bool visible_ = false;
  bool presented_ = false;
  int headlessWidth_ = 0, headlessHeight_ = 0;
};

}  // namespace app
