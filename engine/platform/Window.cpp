#include "engine/platform/Window.h"

#include <SDL2/SDL.h>

#include <cstring>

#include "engine/core/Log.h"
#include "engine/platform/LeakCheckPause.h"
#include "engine/platform/Gl.h"

namespace engine {
namespace {

// SDL may hand back empty text when nothing set an error, so messages get a stand-by wording.
std::string SdlError() {
  const char* e = SDL_GetError();
  return e && *e ? e : "unknown SDL error";
}

// Must run before the window is created, since SDL chooses the window's pixel format from these
// values. The reset clears what an earlier attempt asked for.
void SetContextAttributes(bool es) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  // No alpha, depth or stencil in the window's framebuffer: 2D drawing with blending needs none,
  // and a framebuffer without alpha reads back opaque, which is what a screenshot should be.
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
}

}  // namespace

Window::Window(const WindowDesc& desc) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    throw WindowError("Cannot start SDL's video subsystem: " + SdlError());

  uint32_t flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (desc.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (desc.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (desc.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;

  std::string failures;
  const bool tryCore = desc.profile != GlProfile::Es30;
  const bool tryEs = desc.profile != GlProfile::Core33;
  for (bool es : {false, true}) {
    if ((es && !tryEs) || (!es && !tryCore)) continue;
    SetContextAttributes(es);
    {
      LeakCheckPause driverAllocations;  // creating a GL window loads and starts the driver
      _window = SDL_CreateWindow(desc.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, desc.width,
                                 desc.height, flags);
    }
    if (!_window) {
      failures += std::string(failures.empty() ? "" : "; ") + "window: " + SdlError();
      continue;
    }
    if (TryCreateContext(es)) break;
    failures += std::string(failures.empty() ? "" : "; ") + (es ? "OpenGL ES 3.0: " : "OpenGL 3.3 core: ") +
                SdlError();
    SDL_DestroyWindow(_window);
    _window = nullptr;
  }
  if (!_context) {
    const std::string driver = VideoDriver();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw WindowError("Cannot create an OpenGL context (video driver " + (driver.empty() ? "none" : driver) +
                      "): " + failures);
  }

  // Vsync: the offscreen driver accepts the request but never waits, so it does not count.
  _vsyncActive = desc.vsync && SDL_GL_SetSwapInterval(1) == 0 && VideoDriver() != "offscreen";
  if (!desc.vsync) SDL_GL_SetSwapInterval(0);
  _frameRateLimit = desc.frameRateLimit;
  if (_frameRateLimit < 0) {
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(_window);
    _frameRateLimit = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0
                          ? mode.refresh_rate
                          : 60;
  }
  _lastDrawable = DrawableSize();
  Log::Info("Window: " + _description + ", driver " + VideoDriver() + ", drawable " +
            std::to_string(_lastDrawable.width) + "x" + std::to_string(_lastDrawable.height) +
            (_vsyncActive ? ", vsync" : ", no vsync"));
}

bool Window::TryCreateContext(bool es) {
  SDL_GLContext context = nullptr;
  {
    LeakCheckPause driverAllocations;
    context = SDL_GL_CreateContext(_window);
  }
  if (!context) return false;
  if (SDL_GL_MakeCurrent(_window, context) != 0) {
    SDL_GL_DeleteContext(context);
    return false;
  }
  // The entry points come first: the version is read through one of them. A driver that lacks
  // one fails this context with its name, and the next profile is tried.
  const std::string missing = LoadGl(es ? GlApi::Es : GlApi::Desktop);
  if (!missing.empty()) {
    SDL_SetError("%s", missing.c_str());
    SDL_GL_DeleteContext(context);
    return false;
  }
  const GlVersion version = CurrentGlVersion();
  if (version.es != es || version.Number() < (es ? 30 : 33)) {
    SDL_SetError("the driver gave version %d.%d%s", version.major, version.minor, version.es ? " ES" : "");
    SDL_GL_DeleteContext(context);
    return false;
  }
  _context = context;
  _profile = es ? GlProfile::Es30 : GlProfile::Core33;
  auto str = [](GLenum name) {
    const GLubyte* s = glGetString(name);
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
  };
  _description = std::string(es ? "OpenGL ES 3.0" : "OpenGL 3.3 core") + " (" + str(GL_VERSION) + ", " +
                 str(GL_RENDERER) + ")";
  return true;
}

Window::~Window() {
#if !defined(__EMSCRIPTEN__)
  if (_presentedFrameFence) glDeleteSync(static_cast<GLsync>(_presentedFrameFence));
#endif
  if (_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
  if (_window) SDL_DestroyWindow(_window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::unique_ptr<Window> Window::CreateHiddenContext(GlProfile profile) {
  WindowDesc desc;
  desc.title = "offscreen";
  desc.width = 64;
  desc.height = 64;
  desc.hidden = true;
  desc.resizable = false;
  desc.vsync = false;
  desc.profile = profile;
  desc.frameRateLimit = 0;
  return std::make_unique<Window>(desc);
}

std::string Window::VideoDriver() const {
  const char* d = SDL_GetCurrentVideoDriver();
  return d ? d : "";
}

IntSize Window::Size() const {
  IntSize s;
  SDL_GetWindowSize(_window, &s.width, &s.height);
  return s;
}

IntSize Window::DrawableSize() const {
  IntSize s;
  SDL_GL_GetDrawableSize(_window, &s.width, &s.height);
  return s;
}

bool Window::IsFullscreen() const { return (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN) != 0; }

void Window::SetFullscreen(bool fullscreen) {
  if (SDL_SetWindowFullscreen(_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    Log::Warning("Window: cannot switch fullscreen: " + SdlError());
}

void Window::SetTitle(const std::string& title) { SDL_SetWindowTitle(_window, title.c_str()); }
void Window::Show() { SDL_ShowWindow(_window); }

bool Window::HandleEvent(const SDL_Event& event) {
  if (event.type != SDL_WINDOWEVENT || event.window.windowID != SDL_GetWindowID(_window)) return false;
  if (event.window.event != SDL_WINDOWEVENT_SIZE_CHANGED && event.window.event != SDL_WINDOWEVENT_RESIZED)
    return false;
  IntSize now = DrawableSize();
  if (now == _lastDrawable) return false;
  _lastDrawable = now;
  return true;
}

void Window::MakeCurrent() { SDL_GL_MakeCurrent(_window, static_cast<SDL_GLContext>(_context)); }

void Window::SwapBuffers() {
  SDL_GL_SwapWindow(_window);
  FencePresentedFrame();
  if (!_vsyncActive) WaitForFrameInterval();
}

void Window::FencePresentedFrame() {
#if !defined(__EMSCRIPTEN__)  // a browser paces its frames itself and cannot wait on a fence
  WaitForPresentedFrame();  // a loop that never waits still keeps one frame in flight
  _presentedFrameFence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
#endif
}

void Window::WaitForPresentedFrame() {
#if !defined(__EMSCRIPTEN__)
  if (!_presentedFrameFence) return;
  constexpr GLuint64 kLongestWaitNs = 1'000'000'000;
  auto fence = static_cast<GLsync>(_presentedFrameFence);
  glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, kLongestWaitNs);
  glDeleteSync(fence);
  _presentedFrameFence = nullptr;
#endif
}

void Window::WaitForFrameInterval() {
  const uint64_t frequency = SDL_GetPerformanceFrequency();
  uint64_t now = SDL_GetPerformanceCounter();
  if (_frameRateLimit > 0 && _lastSwapTicks != 0) {
    const uint64_t interval = frequency / static_cast<uint64_t>(_frameRateLimit);
    const uint64_t elapsed = now - _lastSwapTicks;
    if (elapsed < interval) {
      SDL_Delay(static_cast<uint32_t>((interval - elapsed) * 1000 / frequency));
      now = SDL_GetPerformanceCounter();
    }
  }
  _lastSwapTicks = now;
}

}  // namespace engine
