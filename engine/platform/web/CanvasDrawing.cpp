// Only the browser build has a canvas (the desktop build compiles this file to nothing).
#ifdef __EMSCRIPTEN__
#include "engine/platform/web/CanvasDrawing.h"

#include <emscripten.h>

namespace engine::web {

bool CanvasKeepsDrawing() {
  // The context's attributes are fixed when it is made: asked once.
  static const bool kept = EM_ASM_INT({
    const attributes = Module.ctx && Module.ctx.getContextAttributes();
    return attributes && attributes.preserveDrawingBuffer ? 1 : 0;
  }) != 0;
  return kept;
}

}  // namespace engine::web
#endif
