#include "engine/platform/PartialPresent.h"

#include <SDL2/SDL.h>

#include <cstring>

#include "engine/render/DirtyRegions.h"

#if !defined(__EMSCRIPTEN__)
#include <epoxy/egl.h>
#include <epoxy/glx.h>
#endif

namespace engine {
namespace {

// One copy costs the window system a flush and a round trip, about as much as copying this many
// more pixels: nearby parts go in one copy of the rectangle round them (the back buffer holds the
// whole frame, so the pixels between are right too).
constexpr long long kCopyCost = 1 << 18;

}  // namespace

PartialPresent::PartialPresent() {
#if !defined(__EMSCRIPTEN__)
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && std::strcmp(driver, "x11") == 0 && glXGetCurrentContext()) {
    ::Display* display = glXGetCurrentDisplay();
    copySubBuffer_ =
        display && epoxy_has_glx_extension(display, DefaultScreen(display), "GLX_MESA_copy_sub_buffer");
    return;
  }
  if (eglGetCurrentContext() == EGL_NO_CONTEXT) return;
  EGLDisplay display = eglGetCurrentDisplay();
  EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
  if (surface == EGL_NO_SURFACE) return;
  eglSurfaceAttrib(display, surface, EGL_SWAP_BEHAVIOR, EGL_BUFFER_PRESERVED);
  EGLint behaviour = 0;
  swapPreserves_ = eglQuerySurface(display, surface, EGL_SWAP_BEHAVIOR, &behaviour) && behaviour == EGL_BUFFER_PRESERVED;
  eglGetError();  // a surface that cannot keep its buffer refuses the attribute: nothing to report
#endif
}

void PartialPresent::Present(const std::vector<RectInt>& regions, int width, int height) const {
#if !defined(__EMSCRIPTEN__)
  if (!copySubBuffer_) return;
  ::Display* display = glXGetCurrentDisplay();
  const GLXDrawable drawable = glXGetCurrentDrawable();
  if (regions.empty()) {
    glXCopySubBufferMESA(display, drawable, 0, 0, width, height);
    return;
  }
  for (const RectInt& r : CoverRegions(regions, regions.size(), kCopyCost))
    glXCopySubBufferMESA(display, drawable, r.x, r.y, r.width, r.height);
#else
  (void)regions, (void)width, (void)height;
#endif
}

}  // namespace engine
