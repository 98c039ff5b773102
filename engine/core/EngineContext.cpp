#include "engine/core/EngineContext.h"

#include "engine/core/Engine.h"

namespace engine {

EngineContext& EngineContext::Current() {
  if (Engine::Exists()) return Engine::Current().Context();
  static EngineContext startUp;
  return startUp;
}

void EngineContext::StartFrom(const EngineContext& startUp) {
  screen = startUp.screen;
  application = startUp.application;
  application.quit = false;
  _modules.clear();
}

void EngineContext::ForgetRun() {
  screen = ScreenState();
  application.quit = false;
  _modules.clear();
}

size_t EngineContext::NextSlot() {
  static size_t next = 0;
  return next++;
}

}  // namespace engine
