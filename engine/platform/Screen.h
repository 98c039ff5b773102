// Screen: the size of what the game is drawn into, in pixels — the window's drawable area, or
// the headless frame. The running engine owns it (EngineContext.h).
#pragma once

#include "engine/core/EngineContext.h"

namespace engine {

class Screen {
 public:
  static int Width() { return EngineContext::Current().screen.width; }
  static int Height() { return EngineContext::Current().screen.height; }
  // The window (or the headless driver) tells the size whenever it changes.
  static void SetSize(int width, int height) { EngineContext::Current().screen = {width, height}; }
};

}  // namespace engine
