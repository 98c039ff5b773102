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
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN) != 0 &&
         (SDL_GetWindowFlags(window) & SDL_WINDOW_HIDDEN) == 0;
}

#if defined(__ANDROID__) || (defined(__APPLE__) && defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE)
constexpr bool kPlatformHasStore = true;
#else
constexpr bool kPlatformHasStore = false;
#endif

bool& StoreAvailable() {
  static bool available = kPlatformHasStore;
  return available;
}

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

bool LinkOpener::HasStore() { return StoreAvailable(); }
void LinkOpener::SetHasStore(bool hasStore) { StoreAvailable() = hasStore; }

bool LinkOpener::CanServe(const std::string& url) {
  if (StartsWith(url, "https://") || StartsWith(url, "http://")) return true;
  if (StartsWith(url, "market:") || StartsWith(url, "itms-apps:")) return HasStore();
  return false;
}

void LinkOpener::SetMode(Mode mode) { CurrentMode() = mode; }
LinkOpener::Mode LinkOpener::GetMode() { return CurrentMode(); }

void LinkOpener::Open(const std::string& url) {
  if (url.empty()) {
    Log::Warning("An empty link was not opened");
    return;
  }
  if (!CanServe(url)) {
    Log::Warning("A link this platform cannot open was not opened: " + url);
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
