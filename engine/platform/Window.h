// Window: the SDL2 window with its OpenGL context, whose entry points it loads (engine/platform/Gl.h).
//
// Notes
// - Context: OpenGL 3.3 core is tried first, then OpenGL ES 3.0 (what phones and browsers give);
//   `WindowDesc::profile` can force one of them. Everything drawn stays inside the subset the two
//   share, so the choice changes nothing visible.
// - Works with no display: SDL_VIDEODRIVER=offscreen gives an EGL context on Mesa with no X
//   server, and `xvfb-run` gives a real X window. The `dummy` driver has no GL: construction then
//   throws WindowError with SDL's message.
// - Sizes: `Size()` is in window coordinates (what SDL reports for mouse and touch), `DrawableSize()`
//   in framebuffer pixels (what viewports and read-backs use); they differ on high-density screens.
// - Vsync is requested; where the driver ignores it (offscreen, some X servers) `SwapBuffers` waits
//   out the rest of the display's frame interval instead, so that a frame loop never spins.
//   `WindowDesc::frameRateLimit` = 0 turns that wait off (tests and fast headless runs).
// - A frame loop calls `WaitForPresentedFrame` before it draws the next frame, so that at most one
//   frame is being drawn at a time (a fence per presented frame). Drivers that do not throttle presenting (Mesa's software
//   rasteriser on an offscreen surface) would otherwise queue every frame the loop submits: tens
//   of megabytes of binned drawing, shown late.
// - One window at a time; SDL's video subsystem is initialised by the first window and shut down
//   with it.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace engine {

enum class GlProfile {
  Auto,    // 3.3 core, else ES 3.0
  Core33,  // OpenGL 3.3 core only
  Es30,    // OpenGL ES 3.0 only
};

struct WindowDesc {
  std::string title;  // the program names its window
  int width = 1280;  // window coordinates; ignored in fullscreen
  int height = 720;
  bool fullscreen = false;  // desktop-sized fullscreen
  bool hidden = false;      // never shown (tests, offscreen rendering)
  bool resizable = true;
  bool vsync = true;
  GlProfile profile = GlProfile::Auto;
  // Frames per second that SwapBuffers keeps to when vsync is not in effect; 0 never waits.
  // Negative: the display's refresh rate (60 when unknown).
  int frameRateLimit = -1;
};

class WindowError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct IntSize {
  int width = 0, height = 0;
  bool operator==(const IntSize&) const = default;
};

class Window {
 public:
  // Opens the window and makes its GL context current; throws WindowError when either fails.
  explicit Window(const WindowDesc& desc = {});
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // A hidden 64 x 64 window with a current context: rendering into targets needs nothing more.
  static std::unique_ptr<Window> CreateHiddenContext(GlProfile profile = GlProfile::Auto);

  SDL_Window* Handle() const { return _window; }
  // The profile actually obtained (Core33 or Es30), never Auto.
  GlProfile Profile() const { return _profile; }
  bool IsEs() const { return _profile == GlProfile::Es30; }
  // "OpenGL 3.3 core" style summary plus the driver's version and renderer strings.
  const std::string& ContextDescription() const { return _description; }
  // The SDL video driver in use ("x11", "wayland", "offscreen", ...).
  std::string VideoDriver() const;

  IntSize Size() const;
  IntSize DrawableSize() const;
  bool IsFullscreen() const;
  void SetFullscreen(bool fullscreen);
  void SetTitle(const std::string& title);
  void Show();

  // Feeds one SDL event; returns true when it changed the drawable size (a resize).
  bool HandleEvent(const SDL_Event& event);
  // True when vsync was granted and the driver honours it.
  bool VsyncActive() const { return _vsyncActive; }

  // Presents the frame, then waits out the frame interval when vsync is not in effect.
  void SwapBuffers();
  // Fences the frame just presented (by SwapBuffers or by copying parts of the back buffer).
  void FencePresentedFrame();
  // Waits until the frame presented last has been drawn (at most a second).
  void WaitForPresentedFrame();
  void MakeCurrent();

 private:
  bool TryCreateContext(bool es);
  void WaitForFrameInterval();

  SDL_Window* _window = nullptr;
  void* _context = nullptr;
  GlProfile _profile = GlProfile::Auto;
  std::string _description;
  bool _vsyncActive = false;
  int _frameRateLimit = 0;
  uint64_t _lastSwapTicks = 0;
  void* _presentedFrameFence = nullptr;  // GLsync of the frame presented last, until waited for
  IntSize _lastDrawable;
};

}  // namespace engine
