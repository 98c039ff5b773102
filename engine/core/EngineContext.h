// EngineContext: everything the engine's static front doors (Screen, Input, Application) read and
// write, in one object that the running Engine owns. A fresh engine therefore starts from a known
// screen, an empty touch list and no quit request, whatever an earlier engine left behind.
//
// While no engine exists, the calls reach the start-up context: what a program (or a test) sets
// there before it makes its engine is what that engine starts from. The program's own facts (its
// identifier, content roots, data folder, language, running in the background) are copied into
// each engine; the screen size set before an engine is handed to that engine once, and the
// start-up context goes back to the default screen and no input when the engine ends.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct ScreenState {
  static constexpr int kDefaultWidth = 1280;
  static constexpr int kDefaultHeight = 720;
  int width = kDefaultWidth;
  int height = kDefaultHeight;
};

struct ApplicationState {
  std::string languageOverride;
  std::string identifier = "com.plumwick.game";
  std::filesystem::path dataPath;
  std::vector<std::filesystem::path> contentRoots;
  bool runInBackground = false;
  bool quit = false;
};

class EngineContext {
 public:
  EngineContext() = default;
  EngineContext(const EngineContext&) = delete;
  EngineContext& operator=(const EngineContext&) = delete;

  // The running engine's context, or the start-up context while no engine exists.
  static EngineContext& Current();

  ScreenState screen;
  ApplicationState application;

  // State of a module the core does not know (the platform's touch list): made on first use,
  // dropped with the context. T must be default-constructible.
  template <class T>
  T& Module() {
    static const size_t slot = NextSlot();
    if (_modules.size() <= slot) _modules.resize(slot + 1);
    if (!_modules[slot]) _modules[slot] = std::make_shared<T>();
    return *static_cast<T*>(_modules[slot].get());
  }

  // What a new engine starts from: the program's facts of `startUp`, its screen, no input.
  void StartFrom(const EngineContext& startUp);
  // Back to the default screen and no module state (the program's facts stay).
  void ForgetRun();

 private:
  static size_t NextSlot();
  std::vector<std::shared_ptr<void>> _modules;
};

}  // namespace engine
