// PartialPresent: showing only parts of the frame drawn in the window's back buffer, with the back
// buffer left as it is, so that the next frame need only be drawn where it differs.
//
// Notes
// - On GLX with GLX_MESA_copy_sub_buffer (Mesa, also its software renderers under X), the parts
//   are copied from the back buffer to the window; the back buffer is untouched by definition.
// - On EGL the surface is asked to keep its back buffer over a swap (EGL_BUFFER_PRESERVED); where
//   it agrees, an ordinary swap keeps it.
// - Elsewhere (other platforms, the browser) neither is offered and frames are drawn whole.
// - Needs the window's GL context current, as the device does. The window system's calls are
//   looked up in the context's driver (SDL_GL_GetProcAddress), as the GL ones are: nothing links
//   GLX or EGL.
#pragma once

#include <vector>

#include "engine/render/gpu/GpuTypes.h"

namespace engine {

class PartialPresent {
 public:
  // Looks at the current GL context and surface.
  PartialPresent();

  // True when Present can show parts, keeping the back buffer.
  bool CanShowParts() const { return _copySubBuffer; }
  // True when an ordinary swap keeps the back buffer.
  bool SwapKeepsBackBuffer() const { return _swapPreserves; }
  // Copies `regions` of the back buffer (pixels, origin bottom-left) to the window, nearby ones
  // in one copy of the rectangle round them; the whole window of `width` x `height` when
  // `regions` is empty. Only when CanShowParts().
  void Present(const std::vector<RectInt>& regions, int width, int height) const;

 private:
  bool _copySubBuffer = false;
  bool _swapPreserves = false;
  // GLX's calls that Present makes, found by the constructor (none in the browser); kept untyped
  // so that this header needs no X11 header (Present calls each through its own type).
  using AnyCall = void (*)();
  [[maybe_unused]] AnyCall _currentDisplay = nullptr;
  [[maybe_unused]] AnyCall _currentDrawable = nullptr;
  [[maybe_unused]] AnyCall _copySubBufferMesa = nullptr;
};

}  // namespace engine
