#include "engine/platform/LateContent.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

#include "engine/core/Log.h"

namespace {
bool arrived = false;
}

namespace engine::LateContent {
bool Arrived() { return arrived; }
}  // namespace engine::LateContent

// The page, once the levels' data file is in the game's file system.
extern "C" EMSCRIPTEN_KEEPALIVE void plumwick_late_content_arrived() {
  if (!arrived) engine::Log::Info("[LateContent] the levels' files arrived");
  arrived = true;
}

#else

namespace engine::LateContent {
bool Arrived() { return true; }
}  // namespace engine::LateContent

#endif
