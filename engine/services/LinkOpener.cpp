/*
 * Sends a link to the platform's handler or adds it to a list in memory, depending on a
 * process-wide mode that is read at each Open. The mode and the list are function-local statics,
 * and the list grows until ClearRecorded empties it.
 */
#include "engine/services/LinkOpener.h"

#include <SDL2/SDL.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

LinkOpener::Mode& CurrentMode() {
  static LinkOpener::Mode mode = LinkOpener::Mode::Auto;
  return mode;
}

std::vector<std::string>& RecordedLinks() {
  static std::vector<std::string> links;
  return links;
}

// The game draws into the window of the current GL context; headless runs have none, or a hidden one.
bool WindowShown() {
  // Without running video or a current GL window the answer is false, so Auto records.
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN) != 0 &&
         (SDL_GetWindowFlags(window) & SDL_WINDOW_HIDDEN) == 0;
}

}  // namespace

void LinkOpener::SetMode(Mode mode) { CurrentMode() = mode; }
LinkOpener::Mode LinkOpener::GetMode() { return CurrentMode(); }

void LinkOpener::Open(const std::string& url) {
  if (url.empty()) {
    Log::Warning("An empty link was not opened");
    return;
  }
  const Mode mode = CurrentMode();
  if (mode == Mode::Record || (mode == Mode::Auto && !WindowShown())) {
    RecordedLinks().push_back(url);
    Log::Info("Link recorded, not opened: " + url);
    return;
  }
  Application::OpenURL(url);
}

// This refers to the live list, so later calls to Open or ClearRecorded change what the caller
// sees.
const std::vector<std::string>& LinkOpener::Recorded() { return RecordedLinks(); }
void LinkOpener::ClearRecorded() { RecordedLinks().clear(); }

}  // namespace engine
