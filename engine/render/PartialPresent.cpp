#include "engine/render/PartialPresent.h"

#include <SDL2/SDL.h>

#include <cstring>

#include "engine/render/DirtyRegions.h"

#if !defined(__EMSCRIPTEN__)
// The system's declarations give the calls their types; the calls are looked up, never linked.
#include <EGL/egl.h>
#include <GL/glx.h>
#endif

namespace engine {
namespace {

// One copy costs the window system a flush and a round trip, about as much as copying this many
// more pixels: nearby parts go in one copy of the rectangle round them (the back buffer holds the
// whole frame, so the pixels between are right too).
constexpr long long kCopyCost = 1 << 18;

#if !defined(__EMSCRIPTEN__)
// The current context's driver's `name` as a pointer of type `Function*`; null where it has none.
template <typename Function>
Function* Find(const char* name) {
  return reinterpret_cast<Function*>(SDL_GL_GetProcAddress(name));
}
// The system's declaration of `function` gives the type; decltype does not use the function, so
// nothing asks the linker for it.
#define PLUMWICK_FIND(function) Find<decltype(function)>(#function)

// True when the space-separated `extensions` name `extension`.
bool Names(const char* extensions, const char* extension) {
  const size_t length = std::strlen(extension);
  for (const char* at = extensions; at && (at = std::strstr(at, extension)); at += length)
    if ((at == extensions || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0')) return true;
  return false;
}
#endif

}  // namespace

PartialPresent::PartialPresent() {
#if !defined(__EMSCRIPTEN__)
  const char* driver = SDL_GetCurrentVideoDriver();
  auto glxCurrentContext = driver && std::strcmp(driver, "x11") == 0 ? PLUMWICK_FIND(glXGetCurrentContext) : nullptr;
  if (glxCurrentContext && glxCurrentContext()) {
    auto glxCurrentDisplay = PLUMWICK_FIND(glXGetCurrentDisplay);
    auto glxCurrentDrawable = PLUMWICK_FIND(glXGetCurrentDrawable);
    auto glxExtensions = PLUMWICK_FIND(glXQueryExtensionsString);
    auto glxCopySubBuffer = reinterpret_cast<PFNGLXCOPYSUBBUFFERMESAPROC>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
    ::Display* display = glxCurrentDisplay ? glxCurrentDisplay() : nullptr;
    // A lookup finds a name whatever the driver offers: the extension list says what it does.
    _copySubBuffer = display && glxCurrentDrawable && glxExtensions && glxCopySubBuffer &&
                     Names(glxExtensions(display, DefaultScreen(display)), "GLX_MESA_copy_sub_buffer");
    if (_copySubBuffer) {
      _currentDisplay = reinterpret_cast<AnyCall>(glxCurrentDisplay);
      _currentDrawable = reinterpret_cast<AnyCall>(glxCurrentDrawable);
      _copySubBufferMesa = reinterpret_cast<AnyCall>(glxCopySubBuffer);
    }
    return;
  }
  auto eglCurrentContext = PLUMWICK_FIND(eglGetCurrentContext);
  auto eglCurrentDisplay = PLUMWICK_FIND(eglGetCurrentDisplay);
  auto eglCurrentSurface = PLUMWICK_FIND(eglGetCurrentSurface);
  auto eglSetSurface = PLUMWICK_FIND(eglSurfaceAttrib);
  auto eglReadSurface = PLUMWICK_FIND(eglQuerySurface);
  auto eglLastError = PLUMWICK_FIND(eglGetError);
  if (!eglCurrentContext || !eglCurrentDisplay || !eglCurrentSurface || !eglSetSurface || !eglReadSurface ||
      !eglLastError || eglCurrentContext() == EGL_NO_CONTEXT)
    return;
  EGLDisplay display = eglCurrentDisplay();
  EGLSurface surface = eglCurrentSurface(EGL_DRAW);
  if (surface == EGL_NO_SURFACE) return;
  eglSetSurface(display, surface, EGL_SWAP_BEHAVIOR, EGL_BUFFER_PRESERVED);
  EGLint behaviour = 0;
  _swapPreserves = eglReadSurface(display, surface, EGL_SWAP_BEHAVIOR, &behaviour) && behaviour == EGL_BUFFER_PRESERVED;
  eglLastError();  // a surface that cannot keep its buffer refuses the attribute: nothing to report
#endif
}

void PartialPresent::Present(const std::vector<RectInt>& regions, int width, int height) const {
#if !defined(__EMSCRIPTEN__)
  if (!_copySubBuffer) return;
  auto copy = reinterpret_cast<PFNGLXCOPYSUBBUFFERMESAPROC>(_copySubBufferMesa);
  ::Display* display = reinterpret_cast<decltype(&::glXGetCurrentDisplay)>(_currentDisplay)();
  const GLXDrawable drawable = reinterpret_cast<decltype(&::glXGetCurrentDrawable)>(_currentDrawable)();
  if (regions.empty()) {
    copy(display, drawable, 0, 0, width, height);
    return;
  }
  for (const RectInt& r : CoverRegions(regions, regions.size(), kCopyCost))
    copy(display, drawable, r.x, r.y, r.width, r.height);
#else
  (void)regions, (void)width, (void)height;
#endif
}

}  // namespace engine
